#pragma once

#include "Define.h"
#include "ItemList.h"

#include <QPair>
#include <QString>

#include <functional>

// How templates mark sections and variables with labels, how begin and end
// labels pair, how the owner of a place is found, and the document
// properties other parts use.

namespace TemplateProperty {
inline const QString ReportStruct = QStringLiteral("ReportStruct");
inline const QString ReportInfo = QStringLiteral("ReportInfo");
inline const QString VelodanData = QStringLiteral("VelodanData");
inline const QString VelodanInfo = QStringLiteral("VelodanInfo");
}

inline const QString kEndTag = QStringLiteral("-END-");
inline const QString kFilePrefix = QStringLiteral("-FILE-»");
inline const QString kContentsPrefix = QStringLiteral("-CONTEX-»");

// What a label stands for (kept in LabelInfo::kind, informative only: a
// section label is told by its protected style flag, a file variable or the
// contents place by its tag).
enum TemplateLabelKind { lkVariable = 0, lkSection = 1, lkFileVariable = 2, lkContents = 3 };

// Maps a section's definition to its kind; the data source decides.
using SectionTypeOf = std::function<tTypeSection(const QString &define)>;

QString SectionCaption(tTypeSection kind, const QString &name, bool endLabel);

// Text-style numbers of the label styles of a document.
struct LabelStyles
{
    int section[5] = {0, 0, 0, 0, 0};   // by tTypeSection
    int fileVariable = 0;
    int contents = 0;
};

// Finds the label styles in the sheet or adds them.
LabelStyles SetupLabelStyles(RichStyleSheet &sheet);

LabelInfo SectionBeginLabel(const QString &define, const QString &hint, tTypeSection kind,
                            const LabelStyles &styles);
LabelInfo SectionEndLabel(const QString &define, const QString &hint, tTypeSection kind,
                          const LabelStyles &styles);
LabelInfo VariableLabel(const QString &define, const QString &hint, int textStyle);
LabelInfo FileVariableLabel(const QString &define, const QString &hint, const LabelStyles &styles);
LabelInfo ContentsLabel(const QString &define, const LabelStyles &styles);

bool IsSectionLabel(const ItemList &list, int i);
bool IsEndLabel(const ItemList &list, int i);
bool IsVariableLabel(const ItemList &list, int i);
// The page number and page count labels (IsPageLabelName, IsPageCountLabelName):
// fields that show page numbers.
bool IsPageNumberLabel(const QString &itemName);

// A variable's definition: its tag without the file or contents prefix.
QString VariableDefine(const QString &tag);
// The definition of the label at i: GetDefine(item name, tag without prefix).
QString LabelDefine(const ItemList &list, int i);

// (begin, end) of the section whose label is at i, (-1, -1) when unpaired.
QPair<int, int> FindSectionPair(const ItemList &list, int i);

// The definition of the innermost repeat or table section around the place
// (the item index the place stands before); empty when there is none.
QString OwnerSection(const ItemList &list, int place, const SectionTypeOf &typeOf);
// The enclosing repeat and table sections, innermost first, one escaped
// definition per line; inside a table cell that of the table.
QString OwnerPath(const ItemList &list, int place, const SectionTypeOf &typeOf);

// The definitions of the sections and of the variables of a part, table
// cells included; each name once.
void GetSectionsList(const ItemList &list, tDefineList &out, const SectionTypeOf &typeOf);
void GetVariablesList(const ItemList &list, tDefineList &out);

// Items from..to may become a section only when their section labels close.
bool IsBalancedSelection(const ItemList &list, int from, int to);

enum class TemplateFileFormat { Native, Rtf, Text, Custom };
// By extension, without regard to case; the main file filter adds native ones.
TemplateFileFormat FileFormatByExtension(const QString &fileName, const QString &mainFilter);
