/*
 * Shows the tags of one export in a two-column table and keeps table cells, exportables and
 * subject hierarchy items in step. setExportables() checks that the series items share a study
 * with a patient above it, then builds the rows from item attributes and exportable tags. An
 * edited cell reaches tagsTableCellChanged(), which updates the exportables; the items wait for
 * commitChangesToItems(). Rows carry no mark of their section: lookups work from
 * StudySectionHeaderRow and SeriesHeaderRowToExportable, so a row inserted later must go through
 * insertTagsTableRow(). The scene has to be set before filling or committing.
 */
#include "qTarnelDICOMTagEditorWidget.h"

#include "qTarnelDICOMExportable.h"

#include <vtkTarnelSubjectHierarchyModuleLogic.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyConstants.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <QApplication>
#include <algorithm>
#include <QDebug>
#include <QHeaderView>
#include <QMap>
#include <QTableWidget>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qTarnelDICOMTagEditorWidgetPrivate
{
  Q_DECLARE_PUBLIC(qTarnelDICOMTagEditorWidget);

protected:
  qTarnelDICOMTagEditorWidget* const q_ptr;

public:
  qTarnelDICOMTagEditorWidgetPrivate(qTarnelDICOMTagEditorWidget& object);
  virtual ~qTarnelDICOMTagEditorWidgetPrivate() = default;
  virtual void init();
  void setupUi(QWidget* widget);

  /// Empties the table to the two section headers of patient and study.
  void initializeTagsTable();
  /// The first row of the series sections (the row count when there is none).
  unsigned int topSeriesHeaderRow();
  /// The exportable whose series section holds \a row; null for patient and
  /// study rows and for the series header rows.
  qTarnelDICOMExportable* exportableForRowIndex(unsigned int row);
  /// Inserts an empty row, moving the header rows below it down.
  void insertTagsTableRow(unsigned int row);

  QTableWidgetItem* headerItem(const QString& text) const;
  QTableWidgetItem* nameItem(const QString& text) const;
  // Switches the handling of cell changes on or off, so that filling the table is not taken for
  // editing.
  void connectCellChanged(bool connected);

  // Plain pointers that this widget neither parents nor deletes; the objects must outlive their
  // stay in the list, since a cell edit writes to them.
  QList<qTarnelDICOMExportable*> Exportables;
  vtkKSDLScene* Scene = nullptr;
  QTableWidget* TagsTable = nullptr;
  // The items whose attributes the patient and study rows show; setExportables() finds them and
  // commitChangesToItems() writes to them.
  vtkIdType PatientItemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  vtkIdType StudyItemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  // Divides patient from study rows: patient tags fill rows 1 up to the one before this header,
  // study tags the rows after it up to the first series header.
  unsigned int StudySectionHeaderRow = 0;
  // Sorted by row, which lets the first key mark the end of the study section and the nearest
  // smaller key name the section of a row.
  QMap<unsigned int, qTarnelDICOMExportable*> SeriesHeaderRowToExportable;
  QColor HeaderBackgroundColor;
  QFont HeaderFont;
};

//-----------------------------------------------------------------------------
qTarnelDICOMTagEditorWidgetPrivate::qTarnelDICOMTagEditorWidgetPrivate(qTarnelDICOMTagEditorWidget& object)
  : q_ptr(&object)
{
  this->HeaderBackgroundColor = QApplication::palette().color(QPalette::AlternateBase);
  this->HeaderFont = QFont();
  this->HeaderFont.setWeight(75);
}

void qTarnelDICOMTagEditorWidgetPrivate::setupUi(QWidget* widget)
{
  if (widget->objectName().isEmpty())
  {
    widget->setObjectName("qTarnelDICOMTagEditorWidget");
  }
  QVBoxLayout* layout = new QVBoxLayout(widget);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  this->TagsTable = new QTableWidget(widget);
  this->TagsTable->setObjectName("TagsTable");
  this->TagsTable->setColumnCount(2);
  this->TagsTable->horizontalHeader()->setVisible(false);
  this->TagsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  this->TagsTable->horizontalHeader()->setStretchLastSection(true);
  this->TagsTable->verticalHeader()->setVisible(false);
  this->TagsTable->setSelectionMode(QAbstractItemView::NoSelection);
  this->TagsTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Any trigger opens an editor here, so the cells that must not change are protected by their own
  // item flags, see headerItem() and nameItem().
  this->TagsTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
  layout->addWidget(this->TagsTable);
}

void qTarnelDICOMTagEditorWidgetPrivate::init()
{
  Q_Q(qTarnelDICOMTagEditorWidget);
  // clear() reaches this object through the widget's d_ptr and uses TagsTable. That is why init()
  // runs from the widget's constructor body after setupUi(), and not from the constructor of this
  // class.
  q->clear();
  this->connectCellChanged(true);
}

void qTarnelDICOMTagEditorWidgetPrivate::connectCellChanged(bool connected)
{
  Q_Q(qTarnelDICOMTagEditorWidget);
  if (connected)
  {
    // The unique connection makes a repeated call harmless: a second connection would handle each
    // edit twice and emit tagEdited() twice.
    QObject::connect(this->TagsTable, &QTableWidget::cellChanged, q, &qTarnelDICOMTagEditorWidget::tagsTableCellChanged,
      Qt::UniqueConnection);
  }
  else
  {
    QObject::disconnect(this->TagsTable, &QTableWidget::cellChanged, q,
      &qTarnelDICOMTagEditorWidget::tagsTableCellChanged);
  }
}

QTableWidgetItem* qTarnelDICOMTagEditorWidgetPrivate::headerItem(const QString& text) const
{
  QTableWidgetItem* item = new QTableWidgetItem(text, 1);
  item->setBackground(QBrush(this->HeaderBackgroundColor));
  item->setFont(this->HeaderFont);
  // Enabled without the editable flag: the text is drawn normally but no editor opens. The table
  // takes ownership of the item once it is passed to setItem().
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

QTableWidgetItem* qTarnelDICOMTagEditorWidgetPrivate::nameItem(const QString& text) const
{
  QTableWidgetItem* item = new QTableWidgetItem(text);
  // Tag names are read-only because an edit finds its tag by this text; only the value cell beside
  // it can be changed.
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

void qTarnelDICOMTagEditorWidgetPrivate::initializeTagsTable()
{
  this->StudySectionHeaderRow = 1;
  this->SeriesHeaderRowToExportable.clear();
  // Shrinking to two rows drops the sections of an earlier fill, and setItem() below replaces
  // whatever the two remaining rows held.
  this->TagsTable->setRowCount(2);
  this->TagsTable->setItem(0, 0, this->headerItem(qTarnelDICOMTagEditorWidget::tr("Patient tag name")));
  this->TagsTable->setItem(0, 1, this->headerItem(qTarnelDICOMTagEditorWidget::tr("Value")));
  this->TagsTable->setItem(1, 0, this->headerItem(qTarnelDICOMTagEditorWidget::tr("Study tag name")));
  this->TagsTable->setItem(1, 1, this->headerItem(qTarnelDICOMTagEditorWidget::tr("Value")));
}

unsigned int qTarnelDICOMTagEditorWidgetPrivate::topSeriesHeaderRow()
{
  if (this->SeriesHeaderRowToExportable.isEmpty())
  {
    // With no series section yet, the row count is the place just past the study rows, so
    // inserting there appends a study tag.
    return static_cast<unsigned int>(this->TagsTable->rowCount());
  }
  return this->SeriesHeaderRowToExportable.firstKey();
}

qTarnelDICOMExportable* qTarnelDICOMTagEditorWidgetPrivate::exportableForRowIndex(unsigned int row)
{
  if (row < this->topSeriesHeaderRow() || this->SeriesHeaderRowToExportable.contains(row))
  {
    return nullptr;
  }
  // The nearest series header above the row.
  auto it = this->SeriesHeaderRowToExportable.lowerBound(row);
  if (it == this->SeriesHeaderRowToExportable.begin())
  {
    qCritical() << Q_FUNC_INFO << ": Failed to find series section for row index " << row;
    return nullptr;
  }
  --it;
  return it.value();
}

void qTarnelDICOMTagEditorWidgetPrivate::insertTagsTableRow(unsigned int row)
{
  this->TagsTable->insertRow(static_cast<int>(row));
  // A header on the insertion row itself moves down as well. Inserting at row 1 with the study
  // header at 1 puts the new row above it and the header at 2, which is how a patient tag lands in
  // the patient section.
  if (this->StudySectionHeaderRow >= row)
  {
    ++this->StudySectionHeaderRow;
  }
  // Map keys cannot be changed in place, so the map is built anew with the shifted rows.
  QMap<unsigned int, qTarnelDICOMExportable*> moved;
  for (auto it = this->SeriesHeaderRowToExportable.constBegin(); it != this->SeriesHeaderRowToExportable.constEnd();
       ++it)
  {
    moved.insert(it.key() >= row ? it.key() + 1 : it.key(), it.value());
  }
  this->SeriesHeaderRowToExportable = moved;
}

//-----------------------------------------------------------------------------
qTarnelDICOMTagEditorWidget::qTarnelDICOMTagEditorWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDICOMTagEditorWidgetPrivate(*this))
{
  Q_D(qTarnelDICOMTagEditorWidget);
  d->setupUi(this);
  d->init();
}

qTarnelDICOMTagEditorWidget::~qTarnelDICOMTagEditorWidget() = default;

void qTarnelDICOMTagEditorWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelDICOMTagEditorWidget);
  // Only stores the pointer; a table already filled is not rebuilt for the new scene.
  d->Scene = scene;
}

QList<qTarnelDICOMExportable*> qTarnelDICOMTagEditorWidget::exportables() const
{
  Q_D(const qTarnelDICOMTagEditorWidget);
  return d->Exportables;
}

void qTarnelDICOMTagEditorWidget::clear()
{
  Q_D(qTarnelDICOMTagEditorWidget);
  d->TagsTable->setRowCount(0);
  d->StudySectionHeaderRow = 0;
  d->SeriesHeaderRowToExportable.clear();
  d->Exportables.clear();
}

//-----------------------------------------------------------------------------
QString qTarnelDICOMTagEditorWidget::setExportables(QList<qTarnelDICOMExportable*> exportables)
{
  Q_D(qTarnelDICOMTagEditorWidget);
  auto refuse = [](const QString& text) {
    qCritical() << Q_FUNC_INFO << ": " << text;
    return text;
  };
  // The scene and hierarchy checks come before any member is changed, so these refusals have
  // nothing to restore.
  if (!d->Scene)
  {
    return refuse("Invalid KSDL scene");
  }
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(d->Scene);
  if (!shNode)
  {
    return refuse("Invalid subject hierarchy");
  }
  const vtkIdType invalid = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;

  // A refused list leaves the widget as it was: the exportables given
  // before stay those of the table shown, so that edits and an export never
  // mix a new list with the sections of an old one.
  const QList<qTarnelDICOMExportable*> previous = d->Exportables;
  // Data not placed under a study and a patient is the user's to place,
  // told by the text returned: information in the log, not a failure.
  auto refuseAndKeep = [&](const QString& text) {
    d->Exportables = previous;
    qInfo() << Q_FUNC_INFO << ": " << text;
    return text;
  };
  d->Exportables = exportables;
  d->PatientItemID = invalid;
  d->StudyItemID = invalid;

  // One study above every series.
  for (qTarnelDICOMExportable* exportable : exportables)
  {
    const vtkIdType seriesItemID = exportable->subjectHierarchyItemID();
    if (seriesItemID == invalid)
    {
      qCritical() << Q_FUNC_INFO << ": Exportable '" << exportable->name() << "' points to invalid item";
      continue;
    }
    const vtkIdType parentItemID = shNode->GetItemParent(seriesItemID);
    // The first exportable with a valid item decides the study and the later ones are compared
    // with it. With parents 12, 12 and 15 the third one causes the refusal.
    if (d->StudyItemID == invalid)
    {
      if (parentItemID == invalid)
      {
        return refuseAndKeep("No study found");
      }
      d->StudyItemID = parentItemID;
    }
    else if (parentItemID != d->StudyItemID)
    {
      return refuseAndKeep("Exportables are not in the same study");
    }
  }
  d->PatientItemID = shNode->GetItemParent(d->StudyItemID);
  if (d->PatientItemID == invalid)
  {
    return refuseAndKeep("No patient found");
  }

  // setItem() emits cellChanged, so with the handler connected each filled cell would count as an
  // edit and emit tagEdited(). No return may be added between here and the reconnection at the
  // end, or later edits would go unnoticed.
  d->connectCellChanged(false);
  d->initializeTagsTable();

  const std::string prefix = vtkKSDLSubjectHierarchyConstants::GetDICOMAttributePrefix();
  // Patient and study sections: the standard tags are made when missing,
  // then every prefixed attribute of the item is shown and given to every
  // exportable.
  auto fillSection = [&](vtkIdType itemID, const std::vector<std::string>& standardTags, bool patient) {
    std::vector<std::string> names = shNode->GetItemAttributeNames(itemID);
    for (const std::string& tag : standardTags)
    {
      if (std::find(names.begin(), names.end(), prefix + tag) == names.end())
      {
        // This changes the scene while the table is being filled, before the user edits anything.
        // An empty attribute gives the tag a row in which a value can be typed.
        shNode->SetItemAttribute(itemID, prefix + tag, "");
      }
    }
    // Read again so that the attributes just created are listed too.
    names = shNode->GetItemAttributeNames(itemID);
    for (const std::string& name : names)
    {
      // Attributes without the prefix are not DICOM tags and stay out of the table. For the others
      // the prefix is cut off: "DICOM.PatientID" is shown as "PatientID".
      if (name.size() < prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
      {
        continue;
      }
      const QString tagName = QString::fromUtf8(name.substr(prefix.size()).c_str());
      const QString tagValue = QString::fromUtf8(shNode->GetItemAttribute(itemID, name).c_str());
      // A patient tag takes the row of the study header and pushes it down: the first goes to row
      // 1 and moves the header to 2, the second goes to row 2 and moves it to 3. Study tags are
      // appended, as no series section exists yet.
      const unsigned int row = patient ? d->StudySectionHeaderRow : d->topSeriesHeaderRow();
      d->insertTagsTableRow(row);
      d->TagsTable->setItem(static_cast<int>(row), 0, d->nameItem(tagName));
      d->TagsTable->setItem(static_cast<int>(row), 1, new QTableWidgetItem(tagValue));
      for (qTarnelDICOMExportable* exportable : d->Exportables)
      {
        exportable->setTag(tagName, tagValue);
      }
    }
  };
  fillSection(d->PatientItemID, vtkKSDLSubjectHierarchyConstants::GetDICOMPatientTagNames(), true);
  fillSection(d->StudyItemID, vtkKSDLSubjectHierarchyConstants::GetDICOMStudyTagNames(), false);

  // One series section per exportable: its own tags, overridden by values
  // its series item already stores.
  for (qTarnelDICOMExportable* exportable : d->Exportables)
  {
    const vtkIdType seriesItemID = exportable->subjectHierarchyItemID();
    const unsigned int header = static_cast<unsigned int>(d->TagsTable->rowCount());
    d->insertTagsTableRow(header);
    d->TagsTable->setItem(static_cast<int>(header), 0,
      d->headerItem(tr("'%1' series tag name").arg(QString::fromUtf8(shNode->GetItemName(seriesItemID).c_str()))));
    d->TagsTable->setItem(static_cast<int>(header), 1, d->headerItem(tr("Value")));
    // Recorded after the insertion on purpose. Were the key present before, insertTagsTableRow()
    // would move it to header + 1 and the section would start one row too low.
    d->SeriesHeaderRowToExportable[header] = exportable;

    // Works on a copy, so setTag() below cannot disturb the iteration.
    const qTarnelDICOMExportable::TagsMap tags = exportable->tags();
    for (auto it = tags.constBegin(); it != tags.constEnd(); ++it)
    {
      const std::string tagName = it.key().toUtf8().constData();
      // These were given to the exportable by the two sections above and have their rows there;
      // here they would appear a second time, as series tags.
      if (vtkTarnelSubjectHierarchyModuleLogic::IsPatientTag(tagName) ||
          vtkTarnelSubjectHierarchyModuleLogic::IsStudyTag(tagName))
      {
        continue;
      }
      const int row = d->TagsTable->rowCount();
      d->insertTagsTableRow(static_cast<unsigned int>(row));
      d->TagsTable->setItem(row, 0, d->nameItem(it.key()));
      const std::string attribute = prefix + tagName;
      // Asks whether the attribute exists, not whether it has text, so a stored empty value also
      // wins. If the exportable says "CT" and the item stores "MR", the table shows "MR" and the
      // exportable receives it.
      if (shNode->HasItemAttribute(seriesItemID, attribute))
      {
        const QString stored = QString::fromUtf8(shNode->GetItemAttribute(seriesItemID, attribute).c_str());
        d->TagsTable->setItem(row, 1, new QTableWidgetItem(stored));
        exportable->setTag(it.key(), stored);
      }
      else
      {
        d->TagsTable->setItem(row, 1, new QTableWidgetItem(it.value()));
      }
    }
  }

  d->connectCellChanged(true);
  return QString();
}

//-----------------------------------------------------------------------------
void qTarnelDICOMTagEditorWidget::tagsTableCellChanged(int row, int column)
{
  Q_D(qTarnelDICOMTagEditorWidget);
  // Column 0 holds the tag names; only a change in column 1 is a value edit.
  if (column != 1)
  {
    return;
  }
  QTableWidgetItem* nameCell = d->TagsTable->item(row, 0);
  QTableWidgetItem* valueCell = d->TagsTable->item(row, 1);
  const QString tagName = nameCell ? nameCell->text() : QString();
  const QString tagValue = valueCell ? valueCell->text() : QString();
  if (row < static_cast<int>(d->topSeriesHeaderRow()))
  {
    // A patient or study tag belongs to every exportable.
    for (qTarnelDICOMExportable* exportable : d->Exportables)
    {
      exportable->setTag(tagName, tagValue);
    }
  }
  else
  {
    // Series tags go to one exportable only, so two series can hold different values for the same
    // tag.
    qTarnelDICOMExportable* exportable = d->exportableForRowIndex(static_cast<unsigned int>(row));
    if (!exportable)
    {
      qCritical() << Q_FUNC_INFO << ": Failed to get exportable for row index " << row;
      return;
    }
    exportable->setTag(tagName, tagValue);
  }
  // Sent after the exportables are updated, so a receiver that reads them gets the new value.
  emit this->tagEdited();
}

//-----------------------------------------------------------------------------
void qTarnelDICOMTagEditorWidget::commitChangesToItems()
{
  Q_D(qTarnelDICOMTagEditorWidget);
  if (!d->Scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(d->Scene);
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid subject hierarchy";
    return;
  }
  const std::string prefix = vtkKSDLSubjectHierarchyConstants::GetDICOMAttributePrefix();
  // Writes one row to an item as a prefixed attribute; a missing value cell is written as empty
  // text.
  auto write = [&](vtkIdType itemID, int row) {
    QTableWidgetItem* nameCell = d->TagsTable->item(row, 0);
    QTableWidgetItem* valueCell = d->TagsTable->item(row, 1);
    shNode->SetItemAttribute(itemID, prefix + (nameCell ? nameCell->text() : QString()).toUtf8().constData(),
      (valueCell ? valueCell->text() : QString()).toUtf8().constData());
  };
  const int topSeries = static_cast<int>(d->topSeriesHeaderRow());
  const int rows = d->TagsTable->rowCount();
  // Series rows are written first, so a return below for a missing study or patient item leaves
  // them written. Header rows yield no exportable and are skipped.
  for (int row = topSeries; row < rows; ++row)
  {
    qTarnelDICOMExportable* exportable = d->exportableForRowIndex(static_cast<unsigned int>(row));
    if (exportable)
    {
      write(exportable->subjectHierarchyItemID(), row);
    }
  }
  if (d->StudyItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get study item";
    return;
  }
  // With the study header at row 3 and the first series header at 6, this writes rows 4 and 5, and
  // the patient loop below writes rows 1 and 2.
  for (int row = static_cast<int>(d->StudySectionHeaderRow) + 1; row < topSeries; ++row)
  {
    write(d->StudyItemID, row);
  }
  if (d->PatientItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get patient item";
    return;
  }
  const std::string nameTag = prefix + vtkKSDLSubjectHierarchyConstants::GetDICOMPatientNameTagName();
  const std::string idTag = prefix + vtkKSDLSubjectHierarchyConstants::GetDICOMPatientIDTagName();
  // Must be read before the patient rows are written, since the writing replaces these values and
  // the old ones are needed to recognise the item's current name.
  const std::string nameBefore = shNode->GetItemAttribute(d->PatientItemID, nameTag);
  const std::string idBefore = shNode->GetItemAttribute(d->PatientItemID, idTag);
  for (int row = 1; row < static_cast<int>(d->StudySectionHeaderRow); ++row)
  {
    write(d->PatientItemID, row);
  }
  // The patient item shows the patient's name as the tags now give it (with
  // the patient ID when it showed it), unless it was given a name of its own.
  const std::string nameAfter = shNode->GetItemAttribute(d->PatientItemID, nameTag);
  const std::string idAfter = shNode->GetItemAttribute(d->PatientItemID, idTag);
  if (nameAfter != nameBefore || idAfter != idBefore)
  {
    auto shown = [](const std::string& patientName) {
      // Turns the DICOM separators into single spaces and trims the ends: "Test^Case^^" becomes
      // "Test Case".
      return QString::fromUtf8(patientName.c_str()).replace('^', ' ').simplified();
    };
    auto withID = [](const QString& name, const std::string& id) {
      // Both texts are filled in by one arg() call, so a "%2" inside a patient name is not taken
      // for a placeholder.
      return QString("%1 (%2)").arg(name, QString::fromUtf8(id.c_str()));
    };
    const QString itemName = QString::fromUtf8(shNode->GetItemName(d->PatientItemID).c_str());
    const QString before = shown(nameBefore);
    const QString after = shown(nameAfter);
    QString renamed;
    // An item named "Test Case" follows the new name, and with no earlier name any item name is
    // replaced. An emptied name tag leaves the item name alone.
    if (!after.isEmpty() && (before.isEmpty() || itemName == before))
    {
      renamed = after;
    }
    else if (!after.isEmpty() && itemName == withID(before, idBefore))
    {
      renamed = withID(after, idAfter);
    }
    // Stays empty when the item has a name of its own; an unchanged name is not set again.
    if (!renamed.isEmpty() && renamed != itemName)
    {
      shNode->SetItemName(d->PatientItemID, renamed.toUtf8().constData());
    }
  }
}
