// Breaks the layers on purpose: the layer check must name this line.
#include "ui/BingoDlg.h"
