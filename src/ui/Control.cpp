#include "Control.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "Application.h"
#include "ControlLayout.h"
#include "Form.h"
#include "Label.h"
#include "Mnemonic.h"
#include "Widgetset.h"

namespace vorsilan {

namespace {

TForm* FormOf(TWinControl* parent) {
    return parent ? parent->Form() : nullptr;
}

}  // namespace

TControl::TControl(TControlKind kind, TWinControl* parent, std::string name)
    : kind_(kind), name_(std::move(name)), parent_(parent), form_(FormOf(parent)) {
    if (parent_) parent_->children_.push_back(this);
}

TControl::~TControl() {
    if (handle_) widgetset::DestroyHandle(std::exchange(handle_, nullptr));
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
    if (auto* container = dynamic_cast<TWinControl*>(this)) container->ArrangeControls();
}

void TControl::SetDesignBounds(const TRect& bounds) {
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
        for (TControl* focused = form_->FocusedControl(); focused; focused = focused->parent_) {
            if (focused == this) {
                form_->ClearFocus();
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

std::string TControl::HeardName() const {
    if (std::string own = ReaderName(); !own.empty()) return own;
    if (Traits(kind_).Caption != TCaptionShown::None) return ShownCaption();
    const TLabel* label = form_ ? form_->LabelOf(this) : nullptr;
    return label ? label->ShownCaption() : std::string();
}

void TControl::SetAccessibleName(const std::string& name) {
    accessibleName_ = name;
    widgetset::SetAccessibleText(handle_, ReaderName(), accessibleDescription_);
}

void TControl::SetAccessibleDescription(const std::string& description) {
    accessibleDescription_ = description;
    widgetset::SetAccessibleText(handle_, ReaderName(), accessibleDescription_);
}

TDefaultAction TControl::ReaderDefaultAction() const {
    return IsEnabled() ? TDefaultAction(Traits(kind_).DefaultAction) : TDefaultAction::None;
}

bool TControl::DoReaderDefaultAction() {
    if (ReaderDefaultAction() == TDefaultAction::None) return false;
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

void TControl::WidgetClicked() {
    Dispatch([this] { Click(); });
}

void TControl::Dispatch(const std::function<void()>& handler) {
    // A window reports only while the application that brought its widgetset up lives.
    if (!Application) throw std::logic_error("An event of the user's with no application");
    Application->Guard(handler);
}

TWinControl::TWinControl(TControlKind kind, TWinControl* parent, std::string name)
    : TControl(kind, parent, std::move(name)) {}

TWinControl::~TWinControl() {
    // The last created first, so that every child goes before its parent.
    while (!owned_.empty()) owned_.pop_back();
}

void TWinControl::DestroyControl(TControl* control) {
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
    for (TControl* child : children_) child->EnabledChanged();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* child : children_)
        if (child->OwnFont().Size == 0) child->FontChanged();
}

void TWinControl::ArrangeControls() {
    if (children_.empty()) return;
    std::vector<LayoutItem> items;
    for (TControl* child : children_)
        items.push_back({child->Align(), child->Anchors(), child->DesignBounds()});
    TRect now = BoundsRect();
    std::vector<TRect> placed =
        ArrangeBounds(items, DesignBounds().Width, DesignBounds().Height, now.Width, now.Height);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        TControl* child = children_[i];
        if (child->Align() == TAlign::alNone && child->Anchors() == (akLeft | akTop)) continue;
        if (placed[i] != child->BoundsRect()) child->SetBounds(placed[i]);
    }
}

}  // namespace vorsilan
