#include "desktop_platform.h"

#include <SDL.h>

namespace tb::desktop {

using parents::LeaveAction;
using parents::LeaveRequest;

void DesktopSystem::behind_gate(LeaveRequest request) {
    // Nothing leaves the game without a grown-up: with no gate to show, the request goes, as
    // a failed opening would.
    if (!m_gate_available()) {
        m_log.once("no gate", "the parental gate cannot be shown: nothing is opened or shared");
        return;
    }
    m_gate.open(std::move(request));
}

void DesktopSystem::open_url(std::string_view url) {
    behind_gate(LeaveRequest{LeaveAction::OpenUrl, std::string(url)});
}

void DesktopSystem::share(std::string_view text) {
    behind_gate(LeaveRequest{LeaveAction::Share, std::string(text)});
}

std::string DesktopSystem::carry_out(const LeaveRequest& request) {
    switch (request.action) {
        case LeaveAction::OpenUrl:
            if (SDL_OpenURL(request.text.c_str()) != 0)
                m_log.line("cannot open " + request.text + ": " + SDL_GetError());
            else
                m_log.line("opened " + request.text);
            return {};
        case LeaveAction::Share:
            // A desktop has no share sheet: the link goes to the clipboard.
            if (SDL_SetClipboardText(request.text.c_str()) != 0) {
                m_log.line(std::string("cannot copy the link: ") + SDL_GetError());
                return {};
            }
            m_log.line("copied to the clipboard: " + request.text);
            return "Link copied";
        case LeaveAction::ParentsCorner:
            if (m_parents_corner) m_parents_corner();
            return {};
    }
    return {};
}

}  // namespace tb::desktop
