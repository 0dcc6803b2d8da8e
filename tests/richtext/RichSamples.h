#pragma once

#include "RichDocument.h"

// A document with one of every kind of item: text runs in several styles,
// line and page breaks, labels, a picture, a table with merged cells, fixed
// widths and a nested table, header, footer and properties.
void BuildEveryItemDocument(RichDocument &doc);

// A tiny PNG made in code, so the fixture needs no picture file.
QByteArray SamplePng();
