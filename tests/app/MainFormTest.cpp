// The dialog as its stored form has it: its controls and what a reader hears of them, its
// layout as the window is resized, and a run to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainFixture.h"
#include "support/ui/TestHooks.h"

namespace dialog_test {
namespace {

// Checks the dialog's geometry, texts and accessible names against literal values, so a change to
// the stored form must be repeated here. The fixture has already created the form, so whatever is
// read before Show() is the form's own state, with no store loaded and no folder checked. The
// resize and run cases then drive the same form through the event loop, waiting for a result or
// queuing a click before the loop starts. Rectangles are left, top, width, height: the three
// panels stack as 135 + 3 + 33 = 171, the client height.
TEST_F(MainTest, StoredFormAsItsFileHasIt) {
    EXPECT_EQ(form_->Name(), "dlgMain");
    EXPECT_EQ(form_->Caption(), "Vorsilan");
    EXPECT_EQ(form_->ClientWidth(), 298);
    EXPECT_EQ(form_->ClientHeight(), 171);
    EXPECT_EQ(form_->Font().Name, "MS Sans Serif");
    EXPECT_EQ(form_->Font().Size, 8);
    EXPECT_EQ(form_->SpeedButton1->OwnFont(), form_->Font());  // set explicitly, to the same
    EXPECT_EQ(form_->pnTop->BoundsRect(), (TRect{0, 0, 298, 135}));
    EXPECT_EQ(form_->pnStrip->BoundsRect(), (TRect{0, 135, 298, 3}));
    EXPECT_EQ(form_->pnBottom->BoundsRect(), (TRect{0, 138, 298, 33}));
    EXPECT_EQ(form_->pnTop->BevelOuter(), TBevelCut::bvLowered);
    EXPECT_EQ(form_->pnBottom->BevelOuter(), TBevelCut::bvLowered);
    EXPECT_EQ(form_->pnStrip->BevelOuter(), TBevelCut::bvNone);
    EXPECT_EQ(form_->Label2->Caption(), "GPL folder");
    EXPECT_EQ(form_->Label2->BoundsRect().Left, 16);
    EXPECT_EQ(form_->Label2->BoundsRect().Top, 20);
    EXPECT_EQ(form_->Label2->FocusControl(), form_->edKonyvtar);
    EXPECT_EQ(form_->edKonyvtar->BoundsRect(), (TRect{16, 36, 241, 21}));
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    EXPECT_EQ(form_->SpeedButton1->BoundsRect(), (TRect{256, 36, 25, 25}));
    EXPECT_EQ(form_->SpeedButton1->Caption(), "...");
    EXPECT_EQ(form_->rgTipus->BoundsRect(), (TRect{16, 72, 265, 37}));
    EXPECT_EQ(form_->rgTipus->Caption(), "");
    EXPECT_EQ(form_->rgTipus->Items(), (std::vector<std::string>{"36 FPS", "60 FPS"}));
    EXPECT_EQ(form_->rgTipus->Columns(), 2);
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    EXPECT_EQ(form_->rgTipus->Button(0)->BoundsRect(), (TRect{8, 14, 127, 19}));
    EXPECT_EQ(form_->rgTipus->Button(1)->BoundsRect(), (TRect{135, 14, 127, 19}));
    EXPECT_EQ(form_->btnOk->BoundsRect(), (TRect{125, 4, 81, 25}));
    EXPECT_EQ(form_->btnOk->Caption(), "OK");
    EXPECT_EQ(form_->btnOk->Glyph(), "ok");
    // Zero means that a click does not by itself end the dialog, unlike Cancel's 2, which is
    // mrCancel.
    EXPECT_EQ(form_->btnOk->ModalResult(), 0);
    EXPECT_EQ(form_->btnCancel->BoundsRect(), (TRect{209, 4, 81, 25}));
    EXPECT_EQ(form_->btnCancel->Caption(), "Cancel");
    EXPECT_EQ(form_->btnCancel->Glyph(), "cancel");
    EXPECT_EQ(form_->btnCancel->ModalResult(), 2);
    // Both are still enabled although the text is "c:\", which names nothing here: the folder
    // check that greys them first runs during Show().
    EXPECT_TRUE(form_->btnOk->IsEnabled() && form_->rgTipus->IsEnabled());
    EXPECT_FALSE(form_->IsShowing());

    Show();
    EXPECT_TRUE(form_->IsShowing());
    TRect screen = application_->WorkArea();
    TRect frame = form_->FrameBounds(), client = form_->BoundsRect();
    // Centred as the window manager frames it: within the frame's width of the exact middle.
    int offX = frame.Centre().X - screen.Centre().X, offY = frame.Centre().Y - screen.Centre().Y;
    // The client area's offset inside the frame is the border width, or the title bar's height for
    // the vertical test. With a 30 pixel title bar and a 4 pixel bottom border, centring the
    // client area puts the frame's centre 13 off, well within 31.
    EXPECT_LE(std::abs(offX), client.Left - frame.Left + 1) << offX << "," << offY;
    EXPECT_LE(std::abs(offY), client.Top - frame.Top + 1) << offX << "," << offY;
}

// The group's caption is empty and the button shows only "...", so neither has a visible text that
// could serve as its name.
TEST_F(MainTest, ControlsHaveAccessibleNames) {
    EXPECT_EQ(form_->edKonyvtar->AccessibleName(), "GPL folder");
    EXPECT_EQ(form_->SpeedButton1->AccessibleName(), "Choose the GPL folder");
    EXPECT_EQ(form_->SpeedButton1->AccessibleDescription(), "Opens the directory chooser");
    EXPECT_EQ(form_->rgTipus->AccessibleName(), "Frame rate");
}

TEST_F(MainTest, ResizingKeepsTheButtonsAnchored) {
    Show();
    const TRect label = form_->Label2->BoundsRect();
    form_->SetClientSize(520, 300);
    // The new layout may arrive only with later events, so wait for the bottom panel: 300 - 33 =
    // 267.
    EXPECT_TRUE(vorsilan::HandleEventsUntil([this] {
        return form_->pnBottom->BoundsRect() == TRect{0, 267, 520, 33};
    })) << form_->pnBottom->BoundsRect().Top;
    EXPECT_EQ(form_->pnStrip->BoundsRect(), (TRect{0, 264, 520, 3}));
    EXPECT_EQ(form_->pnTop->BoundsRect(), (TRect{0, 0, 520, 264}));
    // The gaps to the right edge stay as stored: 298 - 125 - 81 = 92 for OK and 298 - 209 - 81 = 8
    // for Cancel.
    EXPECT_EQ(form_->btnOk->BoundsRect(), (TRect{520 - 92 - 81, 4, 81, 25}));
    EXPECT_EQ(form_->btnCancel->BoundsRect(), (TRect{520 - 8 - 81, 4, 81, 25}));
    EXPECT_EQ(form_->Label2->BoundsRect(), label);
    EXPECT_EQ(form_->edKonyvtar->BoundsRect(), (TRect{16, 36, 241, 21}));
    EXPECT_EQ(form_->SpeedButton1->BoundsRect(), (TRect{256, 36, 25, 25}));
    EXPECT_EQ(form_->rgTipus->BoundsRect(), (TRect{16, 72, 265, 37}));
    form_->SetClientSize(298, 171);
    auto moved = [this] { return form_->btnCancel->BoundsRect() == TRect{209, 4, 81, 25}; };
    EXPECT_TRUE(vorsilan::HandleEventsUntil(moved));
    // Below its stored size the window does not go.
    form_->SetClientSize(200, 100);
    // The size is expected to stay the same, so there is no change to wait for; draining the queue
    // lets a late resize show up.
    vorsilan::HandlePendingEvents();
    EXPECT_EQ(form_->ClientWidth(), 298);
    EXPECT_EQ(form_->ClientHeight(), 171);
}

TEST_F(MainTest, RunEndsWithExitCodeZero) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    // Queued before Run(), which returns only once the dialog has closed.
    vorsilan::CallFromTheLoop([this] { SimulateClick(*form_->btnCancel); });
    EXPECT_EQ(application_->Run(), 0);
    EXPECT_EQ(form_->edKonyvtar->Text(), Host());  // the show handler ran first
}

}  // namespace
}  // namespace dialog_test
