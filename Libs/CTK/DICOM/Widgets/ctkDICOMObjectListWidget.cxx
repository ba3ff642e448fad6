/*
 * Shows one DICOM file at a time as a tree of its elements, with a combo box to choose the file. A
 * new file list or a change of the combo box index leads to show(), which clears the tree, loads
 * the file through DCMTK and has addItems() fill the rows, meta header first and dataset second.
 * The look-ups by name or tag search the filled tree and not the file, so they return the
 * displayed text, shortened values included.
 */
#include "ctkDICOMObjectListWidget.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dcvr.h>

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace
{
/// Longest value text shown; longer ones are cut with their length given.
const int ShownValueLength = 256;

// Calls itself for the items of a sequence. A null parent means top-level rows, and item must not
// be null.
void addItems(DcmItem* item, QTreeWidgetItem* parent, QTreeWidget* tree, int depth)
{
  for (unsigned long i = 0; i < item->card(); ++i)
  {
    DcmElement* element = item->getElement(i);
    if (!element)
    {
      continue;
    }
    DcmTag tag = element->getTag();
    QStringList columns;
    char tagText[16];
    // A tag such as (0010,0010) takes 11 characters and the terminator, so 16 are enough. The
    // hexadecimal digits come out in lower case.
    std::snprintf(tagText, sizeof(tagText), "(%04x,%04x)", tag.getGTag(), tag.getETag());
    columns << tagText << QString::fromLatin1(tag.getTagName()) << QString::fromLatin1(tag.getVRName());
    QString value;
    if (tag.getEVR() == EVR_SQ)
    {
      DcmSequenceOfItems* sequence = static_cast<DcmSequenceOfItems*>(element);
      value = QObject::tr("%n item(s)", nullptr, static_cast<int>(sequence->card()));
    }
    else if (element->getLength() > 4096 || tag == DCM_PixelData)
    {
      // Only the size is given here, so a large value is not turned into text.
      value = QObject::tr("(%1 bytes)").arg(element->getLength());
    }
    else
    {
      OFString text;
      // A value that cannot be had as text leaves its column empty; the row is still added.
      if (element->getOFStringArray(text).good())
      {
        value = QString::fromUtf8(text.c_str());
        if (value.size() > ShownValueLength)
        {
          // The size is taken before the assignment: a text of 300 characters becomes its first
          // 256 and "... (300 characters)".
          value = value.left(ShownValueLength) + QObject::tr("... (%1 characters)").arg(value.size());
        }
      }
    }
    columns << value;
    QTreeWidgetItem* row = parent ? new QTreeWidgetItem(parent, columns) : new QTreeWidgetItem(tree, columns);
    // Bounds the recursion: a sequence met at depth 8 still shows its item count, but its items
    // get no rows.
    if (tag.getEVR() == EVR_SQ && depth < 8)
    {
      DcmSequenceOfItems* sequence = static_cast<DcmSequenceOfItems*>(element);
      for (unsigned long k = 0; k < sequence->card(); ++k)
      {
        QTreeWidgetItem* itemRow = new QTreeWidgetItem(row, QStringList() << QObject::tr("Item %1").arg(k + 1));
        addItems(sequence->getItem(k), itemRow, tree, depth + 1);
      }
    }
  }
}
} // namespace

class ctkDICOMObjectListWidgetPrivate
{
public:
  // In the same order as the entries of FileBox, whose index is used directly in this list.
  QStringList Files;
  QComboBox* FileBox = nullptr;
  QTreeWidget* Tree = nullptr;
  QLabel* Message = nullptr;

  // An empty name, which Files.value() gives for an index out of range such as -1, just leaves the
  // view blank.
  void show(const QString& file)
  {
    this->Tree->clear();
    this->Message->clear();
    if (file.isEmpty())
    {
      return;
    }
    DcmFileFormat format;
    // Values longer than 4096 bytes may stay in the file until they are accessed.
    const OFCondition status =
      format.loadFile(QFile::encodeName(file).constData(), EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect);
    if (status.bad())
    {
      this->Message->setText(QObject::tr("%1 does not read as DICOM: %2").arg(file, status.text()));
      return;
    }
    // Must come before addItems(), which decodes the values as UTF-8.
    format.convertToUTF8();
    addItems(format.getMetaInfo(), nullptr, this->Tree, 0);
    addItems(format.getDataset(), nullptr, this->Tree, 0);
    this->Tree->resizeColumnToContents(0);
    this->Tree->resizeColumnToContents(1);
  }
};

ctkDICOMObjectListWidget::ctkDICOMObjectListWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkDICOMObjectListWidgetPrivate)
{
  Q_D(ctkDICOMObjectListWidget);
  QVBoxLayout* layout = new QVBoxLayout(this);
  d->FileBox = new QComboBox(this);
  d->FileBox->setObjectName("FileComboBox");
  layout->addWidget(d->FileBox);
  d->Message = new QLabel(this);
  d->Message->setWordWrap(true);
  layout->addWidget(d->Message);
  d->Tree = new QTreeWidget(this);
  d->Tree->setObjectName("AttributesTree");
  d->Tree->setHeaderLabels(QStringList() << tr("Tag") << tr("Attribute") << tr("VR") << tr("Value"));
  d->Tree->setAlternatingRowColors(true);
  layout->addWidget(d->Tree);
  connect(d->FileBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
    Q_D(ctkDICOMObjectListWidget);
    d->show(d->Files.value(index));
  });
}

ctkDICOMObjectListWidget::~ctkDICOMObjectListWidget() = default;

void ctkDICOMObjectListWidget::setFileList(const QStringList& files)
{
  Q_D(ctkDICOMObjectListWidget);
  d->Files = files;
  // Clearing and filling the box change its index, and each change would load a file through the
  // connected slot.
  d->FileBox->blockSignals(true);
  d->FileBox->clear();
  d->FileBox->addItems(files);
  d->FileBox->blockSignals(false);
  d->FileBox->setCurrentIndex(files.isEmpty() ? -1 : 0);
  // Filling the box has already set its index, so the call above emits nothing and the first file
  // is loaded here.
  d->show(files.value(0));
}

QStringList ctkDICOMObjectListWidget::fileList() const
{
  Q_D(const ctkDICOMObjectListWidget);
  return d->Files;
}

QString ctkDICOMObjectListWidget::currentFile() const
{
  Q_D(const ctkDICOMObjectListWidget);
  return d->Files.value(d->FileBox->currentIndex());
}

void ctkDICOMObjectListWidget::setCurrentFile(const QString& file)
{
  Q_D(ctkDICOMObjectListWidget);
  // For a path listed twice, the first entry is chosen; an unknown path changes nothing.
  const int index = d->Files.indexOf(file);
  if (index >= 0)
  {
    d->FileBox->setCurrentIndex(index);
  }
}

QString ctkDICOMObjectListWidget::shownValue(const QString& keywordOrTag) const
{
  Q_D(const ctkDICOMObjectListWidget);
  for (int i = 0; i < d->Tree->topLevelItemCount(); ++i)
  {
    QTreeWidgetItem* item = d->Tree->topLevelItem(i);
    // An exact, case-sensitive match on top-level rows; elements inside sequences are not
    // searched. Tags need lower-case digits, as in "(7fe0,0010)".
    if (item->text(0) == keywordOrTag || item->text(1) == keywordOrTag)
    {
      return item->text(3);
    }
  }
  return QString();
}

int ctkDICOMObjectListWidget::attributeCount() const
{
  Q_D(const ctkDICOMObjectListWidget);
  // Includes the elements of the meta header.
  return d->Tree->topLevelItemCount();
}
