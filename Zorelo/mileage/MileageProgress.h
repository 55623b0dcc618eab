#pragma once
// The progress bar's positions while points are stored: a 32-bit float step
// of 100 / count added per point and truncated, so 3 points give 33, 66, 100.

#include <cstddef>

class MileageProgress {
public:
    explicit MileageProgress(std::size_t pointCount)
        : m_step(pointCount == 0 ? 100.0f : 100.0f / static_cast<float>(pointCount)) {}

    // The position after one more point.
    [[nodiscard]] int advance() {
        m_progress += m_step;
        return static_cast<int>(m_progress);
    }

private:
    float m_step;
    float m_progress = 0.0f;
};
