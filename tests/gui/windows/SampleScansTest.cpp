// SPDX-License-Identifier: MIT
#include "tests/gui/windows/WindowFixture.h"
#include "tests/support/Decoders.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>

namespace stripewell::testing {
namespace {

// The sample box's content as the box draws it, whole, on white, in black and white.
formats::Bitmap RenderSample(const QTextEdit* box) {
    const std::unique_ptr<QTextDocument> document(box->document()->clone());
    document->setTextWidth(-1);
    document->setDocumentMargin(40); // a quiet zone around the symbol
    const QSize size = document->size().toSize();
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        document->drawContents(&painter);
    }
    return formats::Bitmap::FromGrey(image.width(), image.height(), image.constBits(),
                                     static_cast<std::size_t>(image.bytesPerLine()));
}

class SampleBox : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        SetSettingsFile("[Settings]\nCount=5\nFontSize=D\n");
        Start();
    }
};

// What Make leaves in the sample box is a bar code that scans as the number typed.
TEST_F(SampleBox, EveryKindScansWithBothDecoders) {
    const struct {
        const char* type;
        const char* supplement;
        const char* height;
        const char* number;
        const char* supplementText;
        const char* kind;
        const char* decoded;
    } cases[] = {
        {"UPCAButton", "NoSupButton", "SizeD", "03600029145", "", "UPC-A", "036000291452"},
        {"UPCAButton", "Sup5DigButton", "SizeB", "71234567890", "54495", "UPC-A", "712345678904"},
        {"UPCAButton", "Sup2DigButton", "SizeE", "71234567890", "12", "UPC-A", "712345678904"},
        {"UPCEButton", "Sup2DigButton", "SizeC", "4252614", "05", "UPC-E", "04252614"},
        {"UPCEButton", "Sup5DigButton", "SizeA", "01234500007", "12345", "UPC-E", "01234572"},
        {"UPCEButton", "NoSupButton", "SizeD", "01200000345", "", "UPC-E", "01234505"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Click(c.type);
        Click(c.supplement);
        Click(c.height);
        // Large enough for whole-pixel modules on a 96 dpi screen: 192 points is 5 pixels.
        Child<QComboBox>(*form, "PointSize")->setEditText(QStringLiteral("192"));
        Make(QString::fromUtf8(c.number), QString::fromUtf8(c.supplementText));
        ASSERT_TRUE(form->BarCodeMade());
        EXPECT_TRUE(BothDecodersRead(RenderSample(Child<QTextEdit>(*form, "BarCodeOut")), c.kind,
                                     c.decoded, c.supplementText));
    }
    // The plain families scan too.
    Click("UPCAButton");
    Click("HumanReadable");
    Make(QStringLiteral("71234567890"));
    EXPECT_TRUE(BothDecodersRead(RenderSample(Child<QTextEdit>(*form, "BarCodeOut")), "UPC-A",
                                 "712345678904", ""));
}

} // namespace
} // namespace stripewell::testing
