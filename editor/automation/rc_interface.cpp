/*
 * Carries out automation calls on the editor's shared project and main window. Edits go to the
 * project's editCommand as a mode plus a string number, and numeric replies are parsed back into
 * rcNum. Window changes set a field on the window and then notify it. OpenRC refuses to replace a
 * project that has unsaved edits, and a window state is range-checked before anything changes.
 */
#include "editor/automation/rc_interface.h"

#include "editor/model/rc_error.h"

namespace tramlex {
namespace {

std::int32_t numberOf(const std::string& result) {
    // An empty reply, or one that does not parse as a number, counts as 0; for example, "42" gives
    // 42.
    if (result.empty()) return 0;
    return static_cast<std::int32_t>(parseStringNumber(result).value_or(0));
}

}  // namespace

bool RCInterface::openRC(std::string& filename) {
    if (filename == m_project.fileName()) return false;
    // A client never sees the window's save prompt, so opening over unsaved edits would lose them
    // silently: refuse instead and let the caller save first.
    if (m_project.dirty()) {
        throw RcError(RcError::Kind::InvalidValue,
                      "the open file " + m_project.fileName() + " has unsaved changes; save it before opening " + filename);
    }
    m_project.open(filename);
    return false;
}

void RCInterface::terminate() {
    // Marking the window closed is what run() checks to leave its loop after this call.
    m_window.closed = true;
    m_window.visible = false;
    m_project.setFileName({});
    m_window.notify();
}

bool RCInterface::update(std::int32_t& rcNum, std::string& rcValue) {
    // A number of 0 is passed as an empty string, the selected-row case.
    std::string number = rcNum == 0 ? std::string() : std::to_string(rcNum);
    rcNum = numberOf(m_project.editCommand(EditMode::Update, number, rcValue));
    return true;
}

bool RCInterface::remove(std::int32_t& rcNum) {
    m_project.editCommand(EditMode::Delete, std::to_string(rcNum), {});
    rcNum = 0;
    return true;
}

bool RCInterface::add(std::int32_t& rcNum, std::string& rcValue) {
    rcNum = numberOf(m_project.editCommand(EditMode::Add, {}, rcValue));
    return true;
}

bool RCInterface::saveRC(std::string& filename) {
    m_project.save(filename);
    return false;
}

std::string RCInterface::fetch(std::int32_t& rcNum) {
    return m_project.editCommand(EditMode::Fetch, std::to_string(rcNum), {});
}

void RCInterface::attach() { setVisible(true); }

void RCInterface::setVisible(bool visible) {
    m_window.visible = visible;
    m_window.notify();
}

void RCInterface::setLanguage(const std::string& name) { m_project.newLanguage(LanguageKind::Named, name); }

void RCInterface::setWindowState(std::int16_t state) {
    if (state < 0 || state > 2) {
        throw RcError(RcError::Kind::InvalidValue, "window state " + std::to_string(state) + " is not 0, 1 or 2");
    }
    m_window.windowState = state;
    m_rememberedState = state;
    m_window.notify();
}

}  // namespace tramlex
