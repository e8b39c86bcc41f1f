// Dialog templates 102 (the caller window) and 134 (the announcement popup). Geometry is in
// dialog units of the template font; texts are code page 932 bytes.
#include "app/res/Templates.h"

#include <array>

#include "app/res/resource.h"
#include "platform/api/Gdi.h"

namespace {

constexpr int kNumbers = 75;
constexpr int kGridColumns = 10;
constexpr short kCell = 24;

constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

constexpr LPCSTR kCaption = "Orvel BINGO -Bridal Edition-";
constexpr LPCSTR kFontFace = "MS UI Gothic";

// "1" ... "75", NUL-terminated, three bytes each.
struct NumberTexts {
    char text[kNumbers][3];
};

constexpr NumberTexts MakeNumberTexts()
{
    NumberTexts t {};
    for (int n = 1; n <= kNumbers; ++n) {
        char* p = t.text[n - 1];
        if (n >= 10) {
            *p++ = static_cast<char>('0' + n / 10);
        }
        *p++ = static_cast<char>('0' + n % 10);
        *p = '\0';
    }
    return t;
}

constexpr NumberTexts kNumberTexts = MakeNumberTexts();

constexpr int kBingoItemCount = kNumbers + 7;  // the grid, then seven more controls

// The template order is the tab order: the grid, then the column on the right, the title and
// the three announcement buttons.
constexpr std::array<DialogItemTemplate, kBingoItemCount> MakeBingoItems()
{
    std::array<DialogItemTemplate, kBingoItemCount> items {};
    for (int i = 0; i < kNumbers; ++i) {
        items[i] = DialogItemTemplate {"BUTTON", kNumberTexts.text[i], static_cast<UINT>(IDC_NUMBER_FIRST + i),
            static_cast<short>(7 + kCell * (i % kGridColumns)), static_cast<short>(97 + kCell * (i / kGridColumns)),
            kCell, kCell, kChild | WS_DISABLED | WS_TABSTOP | BS_PUSHBUTTON, 0};
    }
    int k = kNumbers;
    items[k++] = {"BUTTON", "99", IDC_BIG_NUMBER, 260, 96, 96, 96, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
    // 残り75枚
    items[k++] = {"STATIC",
        "\x8E"
        "c"
        "\x82\xE8"
        "75"
        "\x96\x87",
        IDC_REMAINING, 260, 192, 96, 48, kChild | WS_GROUP | SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN, 0};
    items[k++] = {"BUTTON", "START", IDC_START, 260, 241, 96, 48, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
    items[k++] = {"STATIC", "Orvel BINGO\r\n- Bridal Edition -\r\n2005/2/19", IDC_TITLE, 7, 7, 349, 86,
        kChild | WS_GROUP | SS_CENTER | SS_SUNKEN, 0};
    // リーチ
    items[k++]
        = {"BUTTON", "\x83\x8A\x81\x5B\x83\x60", IDC_REACH, 151, 265, 48, 24, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
    // ビンゴ
    items[k++]
        = {"BUTTON", "\x83\x72\x83\x93\x83\x53", IDC_BINGO, 199, 265, 48, 24, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
    // 質問
    items[k++] = {"BUTTON", "\x8E\xBF\x96\xE2", IDC_QUESTION, 127, 265, 24, 24, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
    return items;
}

constexpr std::array<DialogItemTemplate, kBingoItemCount> kBingoItems = MakeBingoItems();

constexpr std::array<DialogItemTemplate, 1> kAnnounceItems = {{
    {"STATIC", "", IDC_ANNOUNCE_TEXT, 0, 0, 363, 295, kChild | WS_GROUP | SS_CENTER | SS_NOTIFY, 0},
}};

}  // namespace

constinit const DialogTemplate g_bingoDialogTemplate = {kDialogStyle, WS_EX_APPWINDOW, 0, 0, 363, 296, kCaption,
    kFontFace, 9, FW_DONTCARE, FALSE, DEFAULT_CHARSET, kBingoItems};

constinit const DialogTemplate g_announceDialogTemplate = {kDialogStyle, WS_EX_APPWINDOW, 0, 0, 363, 296, kCaption,
    kFontFace, 9, FW_DONTCARE, FALSE, DEFAULT_CHARSET, kAnnounceItems};
