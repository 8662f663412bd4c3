#include "Accessibility_win32.h"

#include <oleacc.h>

#include <optional>
#include <string>

#include "ControlKind_win32.h"
#include "Widgetset_win32.h"
#include "ui/Control.h"

namespace vorsilan::win32 {

namespace {

// Interface ids come by __uuidof: MinGW's 64-bit oleacc import library gives IID_IAccessible
// as a thunk into oleacc.dll, not as the id.

// oleacc, ole32 and oleaut32 are loaded when a reader first asks: linked to the program, they
// would be loaded at every start, read or not, and cost it a good part of its time under Wine.
struct Libraries {
    decltype(&CreateStdAccessibleObject) CreateStdAccessibleObject = nullptr;
    decltype(&LresultFromObject) LresultFromObject = nullptr;
    decltype(&CoInitializeEx) CoInitializeEx = nullptr;
    decltype(&SysAllocStringLen) SysAllocStringLen = nullptr;
    decltype(&VariantInit) VariantInit = nullptr;
    decltype(&VariantClear) VariantClear = nullptr;
    bool Loaded = false;
};

template <typename Function>
bool Resolve(Function& function, HMODULE library, const char* name) {
    function =
        library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)))
                : nullptr;
    return function != nullptr;
}

const Libraries& Ole() {
    static const Libraries libraries = [] {
        Libraries found;
        HMODULE oleacc = LoadLibraryW(L"oleacc.dll"), ole32 = LoadLibraryW(L"ole32.dll"),
                oleaut32 = LoadLibraryW(L"oleaut32.dll");
        found.Loaded =
            Resolve(found.CreateStdAccessibleObject, oleacc, "CreateStdAccessibleObject") &
            Resolve(found.LresultFromObject, oleacc, "LresultFromObject") &
            Resolve(found.CoInitializeEx, ole32, "CoInitializeEx") &
            Resolve(found.SysAllocStringLen, oleaut32, "SysAllocStringLen") &
            Resolve(found.VariantInit, oleaut32, "VariantInit") &
            Resolve(found.VariantClear, oleaut32, "VariantClear");
        return found;
    }();
    return libraries;
}

// The role a reader hears the control as, as MSAA names it: its kind's, a dialog's where the
// component layer says so.
LONG MsaaRole(const TControl& control) {
    if (control.ReadAsDialog()) return ROLE_SYSTEM_DIALOG;
    return Win32KindOf(control.Kind()).Role;
}

// The states the control has, over the standard object's (Wine's give only focus and
// visibility). A form under a modal box takes no input either, while the control is enabled.
LONG StatesOf(const TControl& control, HWND window, LONG states) {
    if (!control.IsEnabled() || !IsWindowEnabled(window))
        states = (states | STATE_SYSTEM_UNAVAILABLE) & ~STATE_SYSTEM_FOCUSABLE;
    if (!IsWindowVisible(window)) states |= STATE_SYSTEM_INVISIBLE;
    if (GetFocus() == window) states |= STATE_SYSTEM_FOCUSED;
    TControl::TReaderStates heard = control.ReaderStates();
    if (heard.Checked) states |= STATE_SYSTEM_CHECKED;
    if (heard.Default) states |= STATE_SYSTEM_DEFAULT;
    return states;
}

// The default action as Windows' own objects name it, which may depend on the control's check;
// none where a reader may take none.
std::wstring ActionName(const TControl& control) {
    if (!control.HasReaderDefaultAction()) return {};
    const Win32Kind& kind = Win32KindOf(control.Kind());
    if (kind.DefaultActionChecked && control.ReaderStates().Checked)
        return kind.DefaultActionChecked;
    return kind.DefaultAction;
}

bool IsSelf(const VARIANT& child) {
    return V_VT(&child) == VT_I4 && V_I4(&child) == CHILDID_SELF;
}

HRESULT Answer(const std::wstring& text, BSTR* result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (text.empty()) return S_FALSE;
    *result = Ole().SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *result ? S_OK : E_OUTOFMEMORY;
}

HRESULT Answer(LONG value, VARIANT* result) {
    if (!result) return E_POINTER;
    Ole().VariantInit(result);
    V_VT(result) = VT_I4;
    V_I4(result) = value;
    return S_OK;
}

// One method of IDispatch or IAccessible that the standard object answers, while the window
// lives.
#define VORSILAN_STANDARD(method, parameters, arguments)                     \
    HRESULT STDMETHODCALLTYPE method parameters override {                   \
        return Control() ? standard_->method arguments : RPC_E_DISCONNECTED; \
    }

// The start of a method the control answers where ours holds: the standard object answers
// otherwise (for a child), and a window gone is disconnected.
#define VORSILAN_OWN(method, arguments, ours) \
    TControl* control = Control();            \
    if (!control) return RPC_E_DISCONNECTED;  \
    if (!(ours)) return standard_->method arguments

// One window's client area or whole window (object OBJID_CLIENT or OBJID_WINDOW) as a reader
// meets it, answered from the window's control. It holds the window only by its handle: a reader
// may keep it after the window has gone, and then hears that it is disconnected.
class Accessible final : public IAccessible, public IOleWindow {
public:
    Accessible(HWND window, LONG object, IAccessible* standard)
        : window_(window), object_(object), standard_(standard) {}
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch)) ||
            IsEqualIID(iid, __uuidof(IAccessible)))
            *object = static_cast<IAccessible*>(this);
        else if (IsEqualIID(iid, __uuidof(IOleWindow)))
            *object = static_cast<IOleWindow*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = Control() ? window_ : nullptr;
        return *window ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch: the standard object's. (clang-format takes the first parameters for products.)
    // clang-format off
    VORSILAN_STANDARD(GetTypeInfoCount, (UINT* count), (count))
    VORSILAN_STANDARD(GetTypeInfo, (UINT index, LCID locale, ITypeInfo** info),
                      (index, locale, info))
    VORSILAN_STANDARD(GetIDsOfNames,
                      (REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids),
                      (iid, names, count, locale, ids))
    VORSILAN_STANDARD(Invoke,
                      (DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                       VARIANT* result, EXCEPINFO* exception, UINT* wrong),
                      (id, iid, locale, flags, parameters, result, exception, wrong))
    // clang-format on

    // IAccessible: name, description, role, state and value of the window itself are the
    // control's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        VORSILAN_OWN(get_accName, (child, name), IsSelf(child));
        return Answer(Wide(control->ReaderName()), name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        VORSILAN_OWN(get_accDescription, (child, description), IsSelf(child));
        return Answer(Wide(control->AccessibleDescription()), description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        VORSILAN_OWN(get_accRole, (child, role), IsSelf(child));
        if (object_ == OBJID_WINDOW) return Answer(ROLE_SYSTEM_WINDOW, role);
        return Answer(MsaaRole(*control), role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        VORSILAN_OWN(get_accState, (child, state), IsSelf(child));
        VARIANT standard;
        Ole().VariantInit(&standard);
        LONG states = 0;
        if (SUCCEEDED(standard_->get_accState(child, &standard)) && V_VT(&standard) == VT_I4)
            states = V_I4(&standard);
        Ole().VariantClear(&standard);
        return Answer(StatesOf(*control, window_, states), state);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        const TControl* control = Control();
        if (!control) return RPC_E_DISCONNECTED;
        if (IsSelf(child) && object_ == OBJID_CLIENT)
            if (std::optional<std::string> heard = control->ReaderValue())
                return Answer(Wide(*heard), value);
        return standard_->get_accValue(child, value);
    }
    // The default action and selection are the component's: Wine's standard objects have none.
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        VORSILAN_OWN(get_accDefaultAction, (child, action),
                     IsSelf(child) && object_ == OBJID_CLIENT);
        return Answer(ActionName(*control), action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        VORSILAN_OWN(accDoDefaultAction, (child), IsSelf(child) && object_ == OBJID_CLIENT);
        return control->DoReaderDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    // The focus to the control itself, or one item of a list or drop-down box selected.
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        VORSILAN_OWN(accSelect, (flags, child), V_VT(&child) == VT_I4 && object_ == OBJID_CLIENT);
        bool item = !IsSelf(child), select = flags & SELFLAG_TAKESELECTION,
             focus = flags & SELFLAG_TAKEFOCUS;
        if ((flags & ~(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION)) || item != select ||
            (!item && !focus) || (select && !control->ReaderSelect(V_I4(&child) - 1)))
            return E_INVALIDARG;
        return !focus || control->ReaderFocus() || item ? S_OK : E_INVALIDARG;
    }

    // The rest: the standard object's.
    // clang-format off
    VORSILAN_STANDARD(get_accParent, (IDispatch** parent), (parent))
    VORSILAN_STANDARD(get_accChildCount, (LONG* count), (count))
    VORSILAN_STANDARD(get_accChild, (VARIANT child, IDispatch** object), (child, object))
    VORSILAN_STANDARD(get_accHelp, (VARIANT child, BSTR* help), (child, help))
    VORSILAN_STANDARD(get_accHelpTopic, (BSTR* file, VARIANT child, LONG* topic),
                      (file, child, topic))
    VORSILAN_STANDARD(get_accKeyboardShortcut, (VARIANT child, BSTR* shortcut), (child, shortcut))
    VORSILAN_STANDARD(get_accFocus, (VARIANT* child), (child))
    VORSILAN_STANDARD(get_accSelection, (VARIANT* children), (children))
    VORSILAN_STANDARD(accLocation,
                      (LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child),
                      (left, top, width, height, child))
    VORSILAN_STANDARD(accNavigate, (LONG direction, VARIANT start, VARIANT* end),
                      (direction, start, end))
    VORSILAN_STANDARD(accHitTest, (LONG x, LONG y, VARIANT* child), (x, y, child))
    VORSILAN_STANDARD(put_accName, (VARIANT child, BSTR name), (child, name))
    VORSILAN_STANDARD(put_accValue, (VARIANT child, BSTR value), (child, value))
    // clang-format on

private:
    ~Accessible() { standard_->Release(); }
    // The window's control while the window lives; null once it is gone. Asked on the window's
    // own thread, where the calls of another process arrive (the thread is a single-threaded
    // apartment).
    TControl* Control() const {
        WidgetHandle* handle = IsWindow(window_) ? HandleOf(window_) : nullptr;
        return handle && !handle->Destroying ? handle->Control : nullptr;
    }

    HWND window_;
    LONG object_;
    IAccessible* standard_;
    LONG references_ = 1;
};

#undef VORSILAN_STANDARD
#undef VORSILAN_OWN

// The calls of a reader in another process come through COM into this thread's message loop.
bool ApartmentReady() {
    static bool ready = false;
    if (!ready && Ole().Loaded) {
        HRESULT result = Ole().CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ready = SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
    }
    return ready;
}

LRESULT AnswerObject(HWND window, WPARAM wParam, LONG object) {
    if (!ApartmentReady()) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(Ole().CreateStdAccessibleObject(window, object, __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    auto* accessible = new Accessible(window, object, standard);
    LRESULT result = Ole().LresultFromObject(__uuidof(IAccessible), wParam,
                                             static_cast<IAccessible*>(accessible));
    accessible->Release();
    return result;
}

}  // namespace

LRESULT AnswerAccessible(HWND window, WPARAM wParam, LPARAM lParam) {
    // The object id is a 32-bit value; Wine passes it without sign extension.
    auto object = static_cast<LONG>(static_cast<DWORD>(lParam));
    if (object != OBJID_CLIENT && object != OBJID_WINDOW) return 0;
    // Failing, the standard object answers instead.
    LRESULT result = AnswerObject(window, wParam, object);
    return result > 0 ? result : 0;
}

void AccessibleTextsChanged(HWND window) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace vorsilan::win32
