// SPDX-License-Identifier: MIT
#pragma once

#include "samplepage/PageCanvas.h"

#include <functional>
#include <string>
#include <vector>

namespace stripewell::testing {

// A canvas that records every text it is given, on a US Letter page. Its texts have no ink
// unless a test gives them some.
class RecordingCanvas final : public samplepage::PageCanvas {
public:
    struct Output {
        int x;
        int y;
        std::string family;
        int pointSize;
        std::string text;
    };

    RecordingCanvas(int dotsPerInch, std::vector<Output>& outputs, int& documents,
                    bool endFails = false)
        : m_dpi(dotsPerInch)
        , m_outputs(outputs)
        , m_documents(documents)
        , m_endFails(endFails) {}

    int DotsPerInchX() const override { return m_dpi; }
    int DotsPerInchY() const override { return m_dpi; }
    int PrintableHeight() const override { return 11 * m_dpi; }
    void BeginDocument(const std::string&) override { ++m_documents; }
    void Text(int x, int y, const std::string& family, int pointSize,
              const std::string& text) override {
        m_outputs.push_back({x, y, family, pointSize, text});
    }
    samplepage::TextInk Ink(const std::string& family, int pointSize,
                            const std::string& text) const override {
        return ink ? ink(family, pointSize, text) : samplepage::TextInk{};
    }
    bool EndDocument() override { return !m_endFails; }

    std::function<samplepage::TextInk(const std::string& family, int pointSize,
                                      const std::string& text)>
        ink;

private:
    int m_dpi;
    std::vector<Output>& m_outputs;
    int& m_documents;
    bool m_endFails;
};

// Records what the windows ask of the desktop; message boxes return at once and dialogs give
// the answers a test has queued.

} // namespace stripewell::testing
