// SearchableFace: the print's copies of the installed faces, so that the text of a printed PDF
// reads back as what was printed.
//
// A PDF writer tells readers which character each glyph stands for, and where a face maps several
// characters to one glyph Qt's writer names the lowest of them. The CJK faces draw the Kangxi
// radical ⽇ (U+2F47) with the glyph of the ideograph 日 (U+65E5), so a printed 日 was copied,
// searched and read aloud as ⽇; the same befalls 一, 人, 大, 月 and some 200 more, and the
// katakana middle dot ・ and the full-width solidus ／, whose glyphs lower punctuation code points
// share.
//
// The copy of such a face has the same glyphs, glyph numbers and tables; only its character map
// leaves out the look-alikes: the radicals (U+2E80–U+2FDF), the compatibility ideographs
// (U+F900–U+FAFF) and every other code point whose glyph a character of Japanese text (CJK
// punctuation, kana, ideographs, full-width forms, half-width katakana) also has. The print lays
// its text out with the installed faces, as before, and draws the glyphs of a face with look-alikes
// from its copy: same glyphs at the same places, so the print looks the same. A look-alike printed
// on purpose keeps the installed face and reads back as itself.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QString>

class QPainter;

namespace SearchableFace {

// Makes the copy of the face `font` prints Japanese text with, when that face has look-alikes,
// once per process: at the first call it takes about a tenth of a second and holds the copy
// (some 16 MB for a CJK face) from then on. To be called before painting starts: registering
// the copy clears Qt's font caches, which a text layout in progress does not survive.
void Prepare(const QFont& font);

// The face to draw a run of glyphs laid out with `face` in: the copy of `face` at its pixel size
// when one was made, otherwise `face` (also when the face's file could not be found or copied).
QRawFont ForPrint(const QRawFont& face);

// Draws the text in the painter's font with its baseline starting at `baseline`, laid out as
// QPainter::drawText lays it out, but with the glyphs of a face with look-alikes drawn from the
// face's print copy, so that the PDF file reads back as the characters printed. Characters the
// copy leaves out keep the installed face.
void DrawText(QPainter& painter, QPointF baseline, const QString& text);

}  // namespace SearchableFace
