// Reading back PDF files in tests through the poppler tools: page count and sizes, words
// with their boxes (in points), embedded fonts.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

struct PdfWord {
    QString text;
    int page = 0;              // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;   // points from the top left
};

bool pdfToolsPresent();
// "Pages" and "Page size" of pdfinfo; -1 when the file cannot be read.
int pdfPageCount(const QString& path);
QString pdfPageSize(const QString& path);      // "595.276 x 841.89 pts (A4)"
std::vector<PdfWord> pdfWords(const QString& path);
QStringList pdfFonts(const QString& path);     // the font names pdffonts lists

constexpr double kPtPerMm = 72 / 25.4;
