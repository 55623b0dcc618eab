#pragma once
// Colours and small drawing steps shared by the library's pictures.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <functional>

namespace saplow::painting {

inline const QColor kNavy{0x17, 0x32, 0x4d};
inline const QColor kBlue{0x1f, 0x5f, 0x99};
inline const QColor kTeal{0x2a, 0x9d, 0x8f};
inline const QColor kAmber{0xf4, 0xa2, 0x61};
inline const QColor kRed{0xd6, 0x28, 0x39};
inline const QColor kGraphite{0x2b, 0x2d, 0x31};
inline const QColor kGreen{0x3c, 0x9d, 0x4e};

// A transparent (or, without alpha, white) image of the size, painted by the
// function with antialiasing on.
[[nodiscard]] QImage paintImage(int width, int height, bool alpha,
                                const std::function<void(QPainter&)>& paint);
// The application's font at a pixel size.
[[nodiscard]] QFont pictureFont(int pixelSize, bool bold);

} // namespace saplow::painting
