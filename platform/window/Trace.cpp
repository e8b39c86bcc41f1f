/*
 * Filters the window changes a trace shows: caption, focus and activation kinds never pass, and
 * the others pass only when the change is marked as after creation.
 */
#include "platform/window/Trace.h"

namespace plat::window {

bool InTrace(const WindowChange& change)
{
    switch (change.kind) {
    case ChangeKind::Create:
    case ChangeKind::Show:
    case ChangeKind::Hide:
    case ChangeKind::Destroy:
    case ChangeKind::Text:
    case ChangeKind::Enable:
    case ChangeKind::Font:
    case ChangeKind::Visible:
        return change.afterCreate;
    case ChangeKind::Caption:
    case ChangeKind::Focus:
    case ChangeKind::Active:
    case ChangeKind::DesktopFocus:
        break;
    }
    return false;
}

}  // namespace plat::window
