// The language file control: properties, loading the index, reads, variables, the editor, persistence.
//
// Loading, as each read and each reset runs it:
//   loaded                      -> nothing to do
//   outermost load, not asked   -> asked; SetFileName fires (a language put from the handler loads
//                                  from within, without firing again); then, unless the handler
//                                  loaded, the load goes on
//   load                        -> read the language file whole (kept for every read until the next
//                                  reset), its version stamp, then the index file when its stamp
//                                  matches and no rebuild is forced, else a scan written back to the
//                                  index file atomically

#include "controls/language/lang_file.h"

#include "platform/com/dispatch.h"
#include "platform/com/errors.h"
#include "platform/com/server.h"
#include "platform/fs/paths.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/rc_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace zblang {

using plat::com::HostError;
using plat::com::Variant;

namespace {

constexpr int kErrBadFileNameOrNumber = 52;
constexpr int kErrCannotCreateObject = 429;
// Offsets are 32-bit; a larger file cannot be indexed.
constexpr off_t kMaxLanguageFile = 0x7FFFFFFF;

// The module-wide table of live file controls behind ThisControl: a handle names a control only while
// it lives, and a handle is never given out twice, so a stale one finds nothing.
struct LiveControls {
    std::unordered_map<std::uint32_t, CZbLang1Ctrl*> byHandle;
    std::uint32_t next = 0x4C00;
};
LiveControls& liveControls()
{
    static LiveControls table;
    return table;
}

// Reads a whole regular file; false when it cannot be had.
bool readFile(const std::string& userPath, std::string& bytes, off_t limit)
{
    bytes.clear();
    const auto native = plat::fs::nativePath(userPath);
    if (!native) return false;
    const int fd = ::open(native.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return ok;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto f = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
        if (f(a[i]) != f(b[i])) return false;
    }
    return true;
}

std::string_view trimRight(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
std::string_view trimLeft(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction, handles, reset
// ---------------------------------------------------------------------------------------------------

CZbLang1Ctrl::CZbLang1Ctrl() : m_variables(kVariableSlots)
{
    auto& live = liveControls();
    m_handle = ++live.next;
    live.byHandle[m_handle] = this;
}

CZbLang1Ctrl::~CZbLang1Ctrl()
{
    liveControls().byHandle.erase(m_handle);
    inPlaceDeactivate();
}

CZbLang1Ctrl* CZbLang1Ctrl::fromHandle(std::uint32_t handle)
{
    const auto& live = liveControls().byHandle;
    const auto it = live.find(handle);
    return it == live.end() ? nullptr : it->second;
}

void CZbLang1Ctrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    m_file.clear();
    m_indexFile.clear();
    m_languageId.clear();
    m_editor = "TRAMLEX";
    m_lastAdded = 0;
    m_bytes.clear();
    m_index.clear();
    m_loaded = m_forceRebuild = m_asked = m_inLoad = m_fromIndexFile = false;
    m_current.clear();
    m_variables.assign(kVariableSlots, {});
    m_sized = false;
}

void CZbLang1Ctrl::setLanguageProperty(std::string& field, std::string value, plat::com::DISPID id)
{
    field = std::move(value);
    setModifiedFlag();
    boundPropertyChanged(id);
    reset();
}

void CZbLang1Ctrl::setEditor(std::string v)
{
    m_editor = std::move(v);
    setModifiedFlag();
    boundPropertyChanged(dispid::Editor);
}

void CZbLang1Ctrl::reset()
{
    m_forceRebuild = true;
    m_loaded = false;
    m_asked = false;
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_index.clear();
    m_fromIndexFile = false;
    loadRcFile();
}

// ---------------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------------

std::string CZbLang1Ctrl::key() const { return "IDS_" + m_languageId; }

void CZbLang1Ctrl::loadRcFile()
{
    if (m_loaded) return;
    if (m_inLoad) {
        // A language put from the SetFileName handler: load without asking again.
        loadNow();
        return;
    }
    m_inLoad = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{m_inLoad};
    if (!m_asked) {
        fire(dispid::SetFileName);
        // Once per reset, however many resets the handler caused.
        m_asked = true;
        if (m_loaded) return;
    }
    loadNow();
}

void CZbLang1Ctrl::loadNow()
{
    std::string bytes;
    if (m_file.empty() || !readFile(m_file, bytes, kMaxLanguageFile)) return;
    const std::string stamp = versionStamp(bytes);

    Index index;
    bool fromIndexFile = false;
    std::string stored;
    if (!m_forceRebuild && !m_indexFile.empty() && readFile(m_indexFile, stored, 12 + 4 * static_cast<off_t>(kMaxEntries)))
        fromIndexFile = readIndexFile(stored, stamp, bytes.size(), index) == IndexFileResult::Ok;

    m_cp1252 = plat::sys::detectRcEncoding(bytes) == plat::sys::RcEncoding::Windows1252;
    if (!fromIndexFile) {
        std::string k = key();
        std::string fileKey;
        // The key is matched in the file's own encoding; a name 1252 cannot spell matches nothing there.
        if (m_cp1252 && !plat::sys::utf8ToCp1252(k, fileKey)) index.clear();
        else index = scan(bytes, m_cp1252 ? fileKey : k);
        if (!m_indexFile.empty()) {
            try {
                plat::sys::AtomicFile out(plat::fs::nativePath(m_indexFile).path, indexFileBytes(stamp, index));
                out.commit();
            } catch (const plat::sys::FileError&) {
                // No index file this time: the next load scans again.
            }
        }
    }
    m_bytes = std::move(bytes);
    m_index = std::move(index);
    m_fromIndexFile = fromIndexFile;
    m_loaded = true;
    m_forceRebuild = false;
}

// ---------------------------------------------------------------------------------------------------
// Reads
// ---------------------------------------------------------------------------------------------------

CZbLang1Ctrl::ReadFailure CZbLang1Ctrl::rawText(std::int32_t number, std::string& out)
{
    out.clear();
    loadRcFile();
    if (!m_loaded) return ReadFailure::NoIndex;
    auto holds = [&] {
        if (number < 1 || static_cast<std::size_t>(number) >= m_index.size()) return false;
        const std::uint32_t at = m_index[static_cast<std::size_t>(number)];
        if (at == 0) return false;
        if (!m_fromIndexFile) return true;
        std::string k = key(), fileKey;
        if (m_cp1252 && !plat::sys::utf8ToCp1252(k, fileKey)) return false;
        return entryHolds(m_bytes, at, m_cp1252 ? fileKey : k, static_cast<std::uint32_t>(number));
    };
    if (!holds()) {
        if (!m_fromIndexFile || number < 1) return ReadFailure::NoString;
        // An index file whose stamp matched but which no longer fits the file (edits that kept the
        // version): build the index again, once, and look again.
        m_forceRebuild = true;
        m_loaded = false;
        loadNow();
        if (!m_loaded || !holds()) return ReadFailure::NoString;
    }
    const std::string_view text = quotedText(lineAt(m_bytes, m_index[static_cast<std::size_t>(number)]));
    out = m_cp1252 ? plat::sys::cp1252ToUtf8(text) : std::string(text);
    return ReadFailure::None;
}

std::string CZbLang1Ctrl::substitute(std::string_view text)
{
    // One pass from left to right: each "%%name%%" is replaced by what GetVar leaves in its value;
    // replacements are not looked at again, and a "%%" without its partner stays as it is.
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find("%%", pos);
        const std::size_t close = open == std::string_view::npos ? open : text.find("%%", open + 2);
        if (close == std::string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        std::string name(text.substr(open + 2, close - open - 2));
        const Variable* v = findVariable(name);
        std::string value = v ? v->value : std::string();
        fire(dispid::GetVar, &name, &value);
        out += value;
        pos = close + 2;
    }
    out.append(text.substr(std::min(pos, text.size())));
    return out;
}

std::string CZbLang1Ctrl::rc(std::int32_t index)
{
    std::string text;
    switch (rawText(index, text)) {
    case ReadFailure::NoIndex: raiseError(kErrBadFileNameOrNumber);
    case ReadFailure::NoString: raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    case ReadFailure::None: break;
    }
    return decodeEscapes(substitute(text));
}

std::string CZbLang1Ctrl::rcRaw(std::int32_t index)
{
    std::string text;
    if (rawText(index, text) != ReadFailure::None) return {};
    return text;
}

void CZbLang1Ctrl::setRcRaw(std::int32_t, std::string) { raiseError(static_cast<int>(HostError::PropertyReadOnly)); }

bool CZbLang1Ctrl::readString(std::int32_t number, bool raw, std::string& out)
{
    if (rawText(number, out) != ReadFailure::None) return false;
    if (!raw) out = decodeEscapes(substitute(out));
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Changing strings through the editor
// ---------------------------------------------------------------------------------------------------

void CZbLang1Ctrl::setRc(std::int32_t index, std::string value)
{
    if (m_file.empty()) raiseError(kErrBadFileNameOrNumber);
    plat::com::RefPtr<plat::com::IDispatch> editor;
    if (plat::com::createObject(kEditorProgId, editor) < 0 || !editor) raiseError(kErrCannotCreateObject);
    // A failing call raises the editor's error here, before anything of this control changed.
    std::string path = m_file;
    std::vector<Variant> open = {Variant::byRef(&path)};
    plat::com::dispCall(*editor, "OpenRC", open);
    std::int32_t number = index;
    if (index <= 0 || !value.empty()) {
        std::vector<Variant> args = {Variant::byRef(&number), Variant::byRef(&value)};
        plat::com::dispCall(*editor, index <= 0 ? "Add" : "Update", args);
    } else {
        std::vector<Variant> args = {Variant::byRef(&number)};
        plat::com::dispCall(*editor, "Delete", args);
    }
    editor = nullptr;
    m_lastAdded = number;
    setModifiedFlag();
    boundPropertyChanged(dispid::RC);
    reset();
}

// ---------------------------------------------------------------------------------------------------
// Variables
// ---------------------------------------------------------------------------------------------------

CZbLang1Ctrl::Variable* CZbLang1Ctrl::findVariable(std::string_view name)
{
    if (name.empty()) return nullptr;
    for (auto& v : m_variables)
        if (!v.name.empty() && equalsNoCase(v.name, name)) return &v;
    return nullptr;
}

std::string CZbLang1Ctrl::variable()
{
    if (designMode()) raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));
    return m_current;
}

void CZbLang1Ctrl::setVariable(std::string text)
{
    const std::size_t eq = text.find('=');
    const std::string name(trimRight(std::string_view(text).substr(0, eq)));
    // A slot with no name is free: an empty name cannot be defined.
    if (name.empty()) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    Variable* slot = findVariable(name);
    if (!slot) {
        const auto free = std::find_if(m_variables.begin(), m_variables.end(), [](const Variable& v) { return v.name.empty(); });
        if (free != m_variables.end()) {
            slot = &*free;
        } else {
            const std::size_t first = m_variables.size();
            withMemoryGuard([&] { m_variables.resize(first + kVariableSlots); });
            slot = &m_variables[first];
        }
    }
    slot->name = name;
    if (eq != std::string::npos) slot->value = std::string(trimLeft(std::string_view(text).substr(eq + 1)));
    m_current = name;
    setModifiedFlag();
    boundPropertyChanged(dispid::Variable);
}

std::string CZbLang1Ctrl::varValue()
{
    if (designMode()) raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));
    const Variable* v = findVariable(m_current);
    return v ? v->value : std::string();
}

void CZbLang1Ctrl::setVarValue(std::string value)
{
    if (Variable* v = findVariable(m_current)) v->value = std::move(value);
    setModifiedFlag();
    boundPropertyChanged(dispid::VarValue);
}

std::string CZbLang1Ctrl::varDel() { raiseWriteOnly(); }

void CZbLang1Ctrl::setVarDel(std::string name)
{
    if (Variable* v = findVariable(name)) *v = Variable{};
    setModifiedFlag();
}

// ---------------------------------------------------------------------------------------------------
// Persistence and window
// ---------------------------------------------------------------------------------------------------

void CZbLang1Ctrl::doPropExchange(plat::com::PropExchange& px)
{
    CSuiteCtrlBase::doPropExchange(px);
    // Loading is no put: the language properties come back without a reset, so the first read asks
    // SetFileName and may take the index file as it is.
    px.pxString("LanguageFile", m_file, "");
    px.pxString("LanguageFileIndex", m_indexFile, "");
    px.pxString("LanguageID", m_languageId, "");
    px.pxString("Editor", m_editor, "TRAMLEX");
}

plat::DWORD CZbLang1Ctrl::windowStyle() const
{
    const plat::DWORD style = CSuiteCtrlBase::windowStyle();
    return ambientUserMode() ? (style & ~plat::WS_VISIBLE) : style;
}

void CZbLang1Ctrl::onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect&)
{
    paintDesignPicture(*this, dc, bounds, 1, m_sized);
}

} // namespace zblang
