// The caller windows' texts, as code page 932 bytes. Every byte is its own escape, so that no
// hex escape can swallow a following character.
#pragma once

#include "platform/api/Faces.h"

// "HG創英角ﾎﾟｯﾌﾟ体": the display face of the big number, the title messages and the popup.
#define FACE_DISPLAY FACE_NAME_DISPLAY
#define FACE_ARIAL "Arial"

// Title messages.
#define TEXT_TITLE_REACH "\x82\xE8\x81\x60\x81\x60\x82\xBF"  // り～～ち
#define TEXT_TITLE_BINGO "\x82\xD1\x82\xF1\x82\xB2\x81\x60"  // びんご～
#define TEXT_TITLE_QUESTION "\x8E\xBF\x96\xE2\x83\x5E\x83\x43\x83\x80"  // 質問タイム
#define TEXT_TITLE_GAME_OVER "\x82\xA8\x82\xC2\x82\xA9\x82\xEA\x81\x60"  // おつかれ～

// Popup texts: the word on the popup's second line.
#define TEXT_POPUP_REACH "\r\n\x83\x8A\x81\x5B\x83\x60"  // \r\nリーチ
#define TEXT_POPUP_BINGO "\r\n\x83\x72\x83\x93\x83\x53"  // \r\nビンゴ
#define TEXT_POPUP_QUESTION "\r\n\x8E\xBF\x96\xE2"  // \r\n質問
