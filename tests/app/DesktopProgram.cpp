#include "tests/app/DesktopProgram.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>

namespace bingo::test {

Cell GridCell(int i)
{
    const int x = (7 + 24 * (i % 10)) * 6 / 4;
    const int y = (97 + 24 * (i / 10)) * 12 / 8;
    return {x + 4, y + 4, x + 32, y + 32};
}

namespace {

std::vector<unsigned long> Windows(pid_t pid)
{
    const auto r = RunCommand({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)});
    std::istringstream lines(r.out);
    std::vector<unsigned long> ids;
    for (unsigned long id = 0; lines >> id;)
        ids.push_back(id);
    return ids;
}

}  // namespace

int CountWindows(pid_t pid)
{
    return static_cast<int>(Windows(pid).size());
}

unsigned long FirstWindow(pid_t pid)
{
    const auto ids = Windows(pid);
    return ids.empty() ? 0 : ids.front();
}

unsigned long LastWindow(pid_t pid)
{
    const auto ids = Windows(pid);
    return ids.empty() ? 0 : ids.back();
}

Origin ClientOrigin(unsigned long window)
{
    const auto r = RunCommand({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
    Origin o;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("X=", 0) == 0)
            o.x = std::stoi(line.substr(2));
        else if (line.rfind("Y=", 0) == 0)
            o.y = std::stoi(line.substr(2));
    }
    return o;
}

bool WaitForWindows(pid_t pid, int count, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (CountWindows(pid) == count)
            return true;
        usleep(20000);
    }
    return false;
}

bool ClickAt(unsigned long window, int x, int y)
{
    // No --sync: it waits for the pointer to move, for ever when it is already there. The move
    // and the click reach the server in order on xdotool's one connection.
    std::vector<std::string> args {"xdotool", "mousemove"};
    if (window)
        args.insert(args.end(), {"--window", std::to_string(window)});
    args.insert(args.end(), {std::to_string(x), std::to_string(y), "click", "1"});
    return RunCommand(args).status == 0;
}

bool PressKey(const char* key)
{
    return RunCommand({"xdotool", "key", key}).status == 0;
}

bool KeyDown(const char* key)
{
    return RunCommand({"xdotool", "keydown", key}).status == 0;
}

bool KeyUp(const char* key)
{
    return RunCommand({"xdotool", "keyup", key}).status == 0;
}

bool PopupOnTop(const Screenshot& shot, int originX, int originY)
{
    for (int i : {0, 70}) {  // left of any text the popup shows
        const Cell c = GridCell(i);
        if (!IsStripe(shot.At(originX + c.x0, originY + c.y0)))
            return false;
    }
    int ink = 0;
    for (int y = 0; y < kClientH; y += 2)
        for (int x = 0; x < kClientW; x += 2)
            ink += IsStripe(shot.At(originX + x, originY + y)) ? 0 : 1;
    return ink > 2000;
}

WindowManager::WindowManager()
{
    m_pid = SpawnCommand({"openbox", "--sm-disable"});
    // Running once it names itself on the root window.
    for (int tries = 0; tries < 1000; ++tries) {  // up to 20 s on a loaded machine
        if (RunCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") != std::string::npos)
            return;
        usleep(20000);
    }
    kill(m_pid, SIGTERM);
    WaitCommand(m_pid);
    m_pid = -1;
}

WindowManager::~WindowManager()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    WaitCommand(m_pid);
}

}  // namespace bingo::test
