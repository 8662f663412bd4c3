#include "Accessibility_win32.h"

#include <commctrl.h>
#include <oleacc.h>

#include <unordered_map>
#include <utility>

namespace vorsilan::win32 {

namespace {

// Interface ids come by __uuidof: MinGW's 64-bit oleacc import library gives IID_IAccessible
// as a thunk into oleacc.dll, not as the id.

constexpr UINT_PTR kSubclassId = 0x4143;  // apart from the widgetset's own subclass
const wchar_t kTextsProperty[] = L"Vorsilan.AccessibleTexts";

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
void Resolve(Function& function, HMODULE library, const char* name) {
    function =
        library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)))
                : nullptr;
}

const Libraries& Ole() {
    static const Libraries libraries = [] {
        Libraries found;
        HMODULE oleacc = LoadLibraryW(L"oleacc.dll"), ole32 = LoadLibraryW(L"ole32.dll"),
                oleaut32 = LoadLibraryW(L"oleaut32.dll");
        Resolve(found.CreateStdAccessibleObject, oleacc, "CreateStdAccessibleObject");
        Resolve(found.LresultFromObject, oleacc, "LresultFromObject");
        Resolve(found.CoInitializeEx, ole32, "CoInitializeEx");
        Resolve(found.SysAllocStringLen, oleaut32, "SysAllocStringLen");
        Resolve(found.VariantInit, oleaut32, "VariantInit");
        Resolve(found.VariantClear, oleaut32, "VariantClear");
        found.Loaded = found.CreateStdAccessibleObject && found.LresultFromObject &&
                       found.CoInitializeEx && found.SysAllocStringLen && found.VariantInit &&
                       found.VariantClear;
        return found;
    }();
    return libraries;
}

struct Texts {
    LONG Role = 0;
    std::wstring Name;
    std::wstring Description;
};

// The texts of the windows that answer by their own procedure, kept in the process: a window
// property would cost a round trip to Wine's server for each window as it is made.
std::unordered_map<HWND, Texts*>& OwnTexts() {
    static std::unordered_map<HWND, Texts*> texts;
    return texts;
}

// The window's texts while it lives; null once it is gone. Asked on the window's own thread,
// where the calls of another process arrive (the thread is a single-threaded apartment).
Texts* TextsOf(HWND window) {
    if (!IsWindow(window)) return nullptr;
    if (auto own = OwnTexts().find(window); own != OwnTexts().end()) return own->second;
    return static_cast<Texts*>(GetPropW(window, kTextsProperty));
}

std::wstring WindowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    length = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    RealGetWindowClassW(window, name, 64);
    return name;
}

bool Is(const std::wstring& windowClass, const wchar_t* name) {
    return CompareStringOrdinal(windowClass.c_str(), -1, name, -1, TRUE) == CSTR_EQUAL;
}

LONG ButtonRole(DWORD style) {
    switch (style & BS_TYPEMASK) {
        case BS_GROUPBOX: return ROLE_SYSTEM_GROUPING;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return ROLE_SYSTEM_RADIOBUTTON;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return ROLE_SYSTEM_CHECKBUTTON;
        default: return ROLE_SYSTEM_PUSHBUTTON;
    }
}

// The role a window's client area reads as by its class; 0 where the standard object decides.
LONG ClassRole(HWND window) {
    std::wstring windowClass = ClassOf(window);
    auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    if (Is(windowClass, WC_BUTTONW)) return ButtonRole(style);
    if (Is(windowClass, WC_EDITW)) return ROLE_SYSTEM_TEXT;
    if (Is(windowClass, WC_STATICW)) return ROLE_SYSTEM_STATICTEXT;
    if (Is(windowClass, WC_LISTBOXW)) return ROLE_SYSTEM_LIST;
    if (Is(windowClass, WC_COMBOBOXW)) return ROLE_SYSTEM_COMBOBOX;
    return 0;
}

// The states the standard objects leave out (Wine's give only focus and visibility).
LONG StatesOf(HWND window, LONG states) {
    auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    if (!IsWindowEnabled(window))
        states = (states | STATE_SYSTEM_UNAVAILABLE) & ~STATE_SYSTEM_FOCUSABLE;
    if (!IsWindowVisible(window)) states |= STATE_SYSTEM_INVISIBLE;
    if (GetFocus() == window) states |= STATE_SYSTEM_FOCUSED;
    std::wstring windowClass = ClassOf(window);
    if (Is(windowClass, WC_BUTTONW)) {
        LONG role = ButtonRole(style);
        if ((role == ROLE_SYSTEM_RADIOBUTTON || role == ROLE_SYSTEM_CHECKBUTTON) &&
            SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED)
            states |= STATE_SYSTEM_CHECKED;
        if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) states |= STATE_SYSTEM_DEFAULT;
    } else if (Is(windowClass, WC_EDITW)) {
        if (style & ES_READONLY) states |= STATE_SYSTEM_READONLY;
        if (style & ES_PASSWORD) states |= STATE_SYSTEM_PROTECTED;
    }
    return states;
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

// One window's client area or whole window (object OBJID_CLIENT or OBJID_WINDOW) as a reader
// meets it. It holds the window only by its handle: a reader may keep it after the window has
// gone, and then hears that it is disconnected.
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
        *window = TextsOf(window_) ? window_ : nullptr;
        return *window ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch: the standard object's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return Gone() ? RPC_E_DISCONNECTED
                      : standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrong) override {
        return Gone() ? RPC_E_DISCONNECTED
                      : standard_->Invoke(id, iid, locale, flags, parameters, result, exception,
                                          wrong);
    }

    // IAccessible: name, description, role, state and value of the window itself are ours.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        Texts* texts = TextsOf(window_);
        if (!texts) return RPC_E_DISCONNECTED;
        if (!IsSelf(child)) return standard_->get_accName(child, name);
        if (!texts->Name.empty()) return Answer(texts->Name, name);
        HRESULT result = standard_->get_accName(child, name);
        if (result != E_NOTIMPL) return result;
        return Answer(WithoutMnemonic(WindowText(window_)), name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        Texts* texts = TextsOf(window_);
        if (!texts) return RPC_E_DISCONNECTED;
        if (!IsSelf(child) || texts->Description.empty())
            return standard_->get_accDescription(child, description);
        return Answer(texts->Description, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        Texts* texts = TextsOf(window_);
        if (!texts) return RPC_E_DISCONNECTED;
        if (!IsSelf(child)) return standard_->get_accRole(child, role);
        if (object_ == OBJID_WINDOW) return Answer(ROLE_SYSTEM_WINDOW, role);
        LONG ours = texts->Role ? texts->Role : ClassRole(window_);
        return ours ? Answer(ours, role) : standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!TextsOf(window_)) return RPC_E_DISCONNECTED;
        if (!IsSelf(child)) return standard_->get_accState(child, state);
        VARIANT standard;
        Ole().VariantInit(&standard);
        LONG states = 0;
        if (SUCCEEDED(standard_->get_accState(child, &standard)) && V_VT(&standard) == VT_I4)
            states = V_I4(&standard);
        Ole().VariantClear(&standard);
        return Answer(StatesOf(window_, states), state);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!TextsOf(window_)) return RPC_E_DISCONNECTED;
        std::wstring windowClass = ClassOf(window_);
        bool edit = Is(windowClass, WC_EDITW), combo = Is(windowClass, WC_COMBOBOXW);
        if (!IsSelf(child) || object_ != OBJID_CLIENT || !(edit || combo))
            return standard_->get_accValue(child, value);
        // A password is not read out; a drop-down list's text is its chosen item.
        auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
        if (edit && (style & ES_PASSWORD)) return E_ACCESSDENIED;
        return Answer(WindowText(window_), value);
    }

    // The rest: the standard object's.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return Gone() ? RPC_E_DISCONNECTED
                      : standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return Gone() ? RPC_E_DISCONNECTED : standard_->put_accValue(child, value);
    }

private:
    ~Accessible() { standard_->Release(); }
    bool Gone() const { return TextsOf(window_) == nullptr; }

    HWND window_;
    LONG object_;
    IAccessible* standard_;
    LONG references_ = 1;
};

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

LRESULT CALLBACK AccessibleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR /*id*/, DWORD_PTR /*data*/) {
    switch (message) {
        case WM_GETOBJECT:
            if (LRESULT result = AnswerAccessible(window, wParam, lParam)) return result;
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, AccessibleProc, kSubclassId);
            delete static_cast<Texts*>(RemovePropW(window, kTextsProperty));
            break;
        default: break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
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

void ForgetAccessible(HWND window) {
    if (auto own = OwnTexts().find(window); own != OwnTexts().end()) {
        delete own->second;
        OwnTexts().erase(own);
    }
}

void MakeAccessibleByProcedure(HWND window, LONG role, std::wstring_view name,
                               std::wstring_view description) {
    delete std::exchange(OwnTexts()[window],
                         new Texts{role, std::wstring(name), std::wstring(description)});
}

void MakeAccessible(HWND window, LONG role) {
    if (TextsOf(window)) return;
    auto* texts = new Texts{role, {}, {}};
    if (!SetWindowSubclass(window, AccessibleProc, kSubclassId,
                           reinterpret_cast<DWORD_PTR>(texts))) {
        delete texts;
        return;
    }
    SetPropW(window, kTextsProperty, texts);
}

void SetAccessibleRole(HWND window, LONG role) {
    if (Texts* texts = TextsOf(window)) texts->Role = role;
}

void SetAccessibleText(HWND window, std::wstring_view name, std::wstring_view description) {
    Texts* texts = TextsOf(window);
    if (!texts) return;
    // A reader on the control hears a change at once.
    if (texts->Name != name) {
        texts->Name = name;
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
    }
    if (texts->Description != description) {
        texts->Description = description;
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT, CHILDID_SELF);
    }
}

std::wstring WithoutMnemonic(std::wstring_view caption) {
    std::wstring text;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        if (caption[at] == L'&' && at + 1 < caption.size()) ++at;  // "&&" is one '&'
        text += caption[at];
    }
    return text;
}

}  // namespace vorsilan::win32
