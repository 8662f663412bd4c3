#pragma once

#include <QImage>

// The program's icon, drawn as vectors so that it is sharp at every size: a blue dial with its
// two frame-rate marks and a needle between them.
QImage DrawVorsilanIcon(int size);
