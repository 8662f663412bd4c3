#include "Control.h"

#include <algorithm>
#include <utility>

#include "ControlLayout.h"
#include "Mnemonic.h"
#include "Widgetset.h"

namespace vorsilan {

namespace {

// The top of the control's chain of parents: its form, where it has one (Form()).
const TControl& TopOf(const TControl& control) {
    const TControl* top = &control;
    while (top->Parent()) top = top->Parent();
    return *top;
}

// The TOwnChange marks on every control now.
int everyControlChanges = 0;

}  // namespace

TControl::TControl(TControlKind kind, TWinControl* parent, std::string name)
    : kind_(kind),
      name_(std::move(name)),
      parent_(parent),
      form_(parent ? parent->Form() : nullptr) {
    if (parent_) parent_->children_.push_back(this);
}

TControl::~TControl() {
    if (handle_) widgetset::DestroyHandle(std::exchange(handle_, nullptr));
    // Needs a living parent, which is why children have to be destroyed before the control that
    // holds them.
    if (parent_) std::erase(parent_->children_, this);
}

void TControl::CreateHandle() {
    handle_ = widgetset::CreateHandle(*this);
    widgetset::SetFont(handle_, Font());
    if (!IsEnabled()) widgetset::SetEnabled(handle_, false);
}

TRect TControl::BoundsRect() const {
    return widgetset::Bounds(handle_);
}

void TControl::SetBounds(const TRect& bounds) {
    widgetset::SetBounds(handle_, bounds);
    // Each child moved this way arranges its own children in turn, so a resize travels down the
    // tree.
    if (auto* container = dynamic_cast<TWinControl*>(this)) container->ArrangeControls();
}

void TControl::SetDesignBounds(const TRect& bounds) {
    // Stored first, because the arranging inside SetBounds measures against the design size.
    design_ = bounds;
    SetBounds(bounds);
}

void TControl::SetAlign(TAlign align) {
    align_ = align;
    if (parent_) parent_->ArrangeControls();
}

void TControl::SetAnchors(TAnchors anchors) {
    anchors_ = anchors;
    if (parent_) parent_->ArrangeControls();
}

void TControl::SetCaption(const std::string& caption) {
    caption_ = caption;
    widgetset::SetCaption(handle_, caption);
    CaptionChanged();
}

TFont TControl::Font() const {
    // Size 0 means unset: the whole font, name included, then comes from the nearest ancestor with
    // a size.
    if (font_.Size != 0 || !parent_) return font_;
    return parent_->Font();
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    FontChanged();
}

void TControl::FontChanged() {
    widgetset::SetFont(handle_, Font());
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    if (!enabled && form_) {
        // The focus leaves no one rather than moving on: the next Tab starts from the first stop.
        WidgetHandle* form = TopOf(*this).Handle();
        for (TControl* focused = widgetset::FocusedControl(form); focused;
             focused = focused->parent_) {
            if (focused == this) {
                widgetset::ClearFocus(form);
                break;
            }
        }
    }
    enabled_ = enabled;
    EnabledChanged();
}

bool TControl::IsEnabled() const {
    return enabled_ && (!parent_ || parent_->IsEnabled());
}

void TControl::EnabledChanged() {
    // The window gets the effective state: enabling a child of a disabled panel leaves its window
    // disabled until the panel is enabled.
    widgetset::SetEnabled(handle_, IsEnabled());
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    widgetset::SetVisible(handle_, visible);
}

bool TControl::IsShowing() const {
    return widgetset::IsShowing(handle_);
}

std::string TControl::ShownCaption() const {
    switch (Traits(kind_).Caption) {
        case TCaptionShown::None: return {};
        case TCaptionShown::Plain: return caption_;
        case TCaptionShown::Mnemonic: return WithoutMnemonic(caption_);
    }
    return caption_;
}

char TControl::Mnemonic() const {
    return Traits(kind_).Caption == TCaptionShown::Mnemonic ? MnemonicOf(caption_) : 0;
}

std::string TControl::ReaderName() const {
    if (std::string own = ReaderOwnName(); !own.empty()) return own;
    if (Traits(kind_).Caption != TCaptionShown::None) return ShownCaption();
    if (!form_) return {};
    // The first control on the form that names this one (a label).
    for (const TControl* control : dynamic_cast<const TWinControl&>(TopOf(*this)).AllControls())
        if (control->NamedControl() == this) return control->ShownCaption();
    return {};
}

void TControl::SetAccessibleName(const std::string& name) {
    accessibleName_ = name;
    widgetset::SetAccessibleText(handle_, ReaderOwnName(), accessibleDescription_);
}

void TControl::SetAccessibleDescription(const std::string& description) {
    accessibleDescription_ = description;
    widgetset::SetAccessibleText(handle_, ReaderOwnName(), accessibleDescription_);
}

bool TControl::HasReaderDefaultAction() const {
    return IsEnabled() && Traits(kind_).ReaderClicks;
}

bool TControl::DoReaderDefaultAction() {
    if (!HasReaderDefaultAction()) return false;
    Later([this] { WidgetClicked(); });
    return true;
}

void TControl::Later(std::function<void()> call) {
    std::weak_ptr<int> life = life_;
    widgetset::QueueCall([life, call = std::move(call)] {
        if (!life.expired()) call();
    });
}

void TControl::Click() {
    if (IsEnabled() && OnClick) OnClick(this);
}

bool TControl::InOwnChange() const {
    if (everyControlChanges > 0) return true;
    for (const TControl* at = this; at; at = at->parent_)
        if (at->ownChanges_ > 0) return true;
    return false;
}

TOwnChange::TOwnChange(TEveryControl) : control_(nullptr) {
    ++everyControlChanges;
}

TOwnChange::~TOwnChange() {
    if (control_)
        --control_->ownChanges_;
    else
        --everyControlChanges;
}

void TControl::WidgetClicked() {
    Dispatch([this] { Click(); });
}

TWinControl::TWinControl(TControlKind kind, TWinControl* parent, std::string name)
    : TControl(kind, parent, std::move(name)) {}

TWinControl::~TWinControl() {
    // The last created first, so that every child goes before its parent.
    while (!owned_.empty()) owned_.pop_back();
}

std::vector<TControl*> TWinControl::AllControls() const {
    std::vector<TControl*> all;
    std::vector<const TWinControl*> pending{this};
    while (!pending.empty()) {
        const TWinControl* container = pending.front();
        pending.erase(pending.begin());
        for (TControl* control : container->Controls()) {
            all.push_back(control);
            if (auto* inner = dynamic_cast<const TWinControl*>(control)) pending.push_back(inner);
        }
    }
    return all;
}

void TWinControl::DestroyControl(TControl* control) {
    // Searches the owned controls only; a control that merely has this one as its parent matches
    // nothing.
    std::erase_if(owned_, [control](const auto& owned) { return owned.get() == control; });
}

bool TWinControl::CanFocus() const {
    return tabStop_ && IsEnabled() && Visible() && (!Parent() || Parent()->Visible());
}

void TWinControl::SetFocus(TFocusCause cause) {
    if (IsEnabled()) widgetset::SetFocus(Handle(), cause);
}

bool TWinControl::ReaderFocus() {
    if (!CanFocus()) return false;
    SetFocus();
    return true;
}

bool TWinControl::KeyDown(TKey /*key*/) {
    return false;
}

void TWinControl::EnabledChanged() {
    TControl::EnabledChanged();
    // The children's own enabled_ stays untouched, so one disabled by itself remains so when the
    // parent is enabled again.
    for (TControl* child : children_) child->EnabledChanged();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* child : children_)
        if (child->OwnFont().Size == 0) child->FontChanged();
}

void TWinControl::ArrangeControls() {
    if (children_.empty()) return;
    // Built in the order of children_, so that placed[i] below belongs to children_[i].
    std::vector<LayoutItem> items;
    for (TControl* child : children_)
        items.push_back({child->Align(), child->Anchors(), child->DesignBounds()});
    TRect now = BoundsRect();
    std::vector<TRect> placed =
        ArrangeBounds(items, DesignBounds().Width, DesignBounds().Height, now.Width, now.Height);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        TControl* child = children_[i];
        // Such a child would get its design rectangle back; skipping it preserves a place the
        // program gave it with SetBounds.
        if (child->Align() == TAlign::alNone && child->Anchors() == (akLeft | akTop)) continue;
        if (placed[i] != child->BoundsRect()) child->SetBounds(placed[i]);
    }
}

}  // namespace vorsilan
