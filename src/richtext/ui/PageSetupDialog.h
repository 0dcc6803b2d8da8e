#pragma once

#include "RichDocument.h"

class QPageLayout;
class QWidget;

// A document's page setup as Qt's page layout and back (sizes and margins in
// millimetres, the orientation).
QPageLayout PageLayoutOf(const PageSetup &page);
void ApplyPageLayout(const QPageLayout &layout, PageSetup &page);

// The system's page set-up dialog over a document's page setup; true when
// the user confirmed (the setup is then changed).
bool EditPageSetup(PageSetup &page, QWidget *parent = nullptr);
