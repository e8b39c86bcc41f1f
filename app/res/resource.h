// Resource and control IDs of the program. The values are fixed: the templates, the tests and
// the runner's scripts name controls by them.
#pragma once

#define IDR_MAINFRAME 128
#define IDB_BACKGROUND 129
#define IDD_BINGO_DIALOG 102
#define IDD_ANNOUNCE 134

// The number buttons: IDC_NUMBER_FIRST + i shows the number i + 1.
#define IDC_NUMBER_FIRST 1000
#define IDC_NUMBER_LAST 1074
#define IDC_BIG_NUMBER 1075
#define IDC_QUESTION 1076
#define IDC_START 1077
#define IDC_REACH 1078
#define IDC_REMAINING 1079
#define IDC_TITLE 1080
#define IDC_ANNOUNCE_TEXT 1083
#define IDC_BINGO 1090

// The version block and the manifest each have ID 1.
#define VS_VERSION_INFO 1
#define CREATEPROCESS_MANIFEST_RESOURCE_ID 1
