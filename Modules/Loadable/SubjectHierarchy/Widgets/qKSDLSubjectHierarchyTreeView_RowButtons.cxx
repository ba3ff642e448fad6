// The row buttons of qKSDLSubjectHierarchyTreeView and its visibility and
// colour cells.
#include "qKSDLSubjectHierarchyTreeView_p.h"

namespace
{
/// One icon per colour for every view of the process.
QHash<QRgb, QIcon>& colorIconCache()
{
  static QHash<QRgb, QIcon> cache;
  return cache;
}

/// Reads \a key from the application's settings (plain user settings
/// without an application object).
QVariant settingsValue(const QString& key, const QVariant& defaultValue)
{
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    return app->userSettings()->value(key, defaultValue);
  }
  return QSettings().value(key, defaultValue);
}

/// The style sheet of the row buttons: no padding around their icon.
const char* const RowButtonStyleSheet = "QToolButton { padding: 0px; }";

/// Whether a style sheet of the application or of \a widget or one of its
/// ancestors applies to the widgets inside \a widget.
bool underStyleSheet(const QWidget* widget)
{
  if (qApp && !qApp->styleSheet().isEmpty())
  {
    return true;
  }
  for (; widget; widget = widget->parentWidget())
  {
    if (!widget->styleSheet().isEmpty())
    {
      return true;
    }
  }
  return false;
}

/// A row button. Without any style sheet around the view, it reports the
/// size that the row-button style sheet gives a tool button, measured once
/// on a button that has it, instead of carrying the style sheet itself: a
/// style sheet makes every widget it applies to build and match its own
/// style rules, which for a button on every row of a large tree costs more
/// than all the rest of the row set-up. The padding is all the style sheet
/// changes, and the view sets the geometry of its index widgets itself, so
/// the button draws exactly as a styled one. Under a style sheet the button
/// gets the row-button style sheet and reports its own size.
class RowButton : public QToolButton
{
public:
  RowButton(const QSize& iconSize, bool styled)
    : Styled(styled)
  {
    this->setIconSize(iconSize);
    if (styled)
    {
      this->setStyleSheet(RowButtonStyleSheet);
    }
  }

  QSize sizeHint() const override { return this->Styled ? QToolButton::sizeHint() : unstyledHint(this->iconSize()); }
  QSize minimumSizeHint() const override
  {
    return this->Styled ? QToolButton::minimumSizeHint() : unstyledHint(this->iconSize());
  }

private:
  /// The size hint of an auto-raised tool button of that icon size that
  /// carries the row-button style sheet.
  static QSize unstyledHint(const QSize& iconSize)
  {
    static QHash<QPair<int, int>, QSize> hints;
    const QPair<int, int> key(iconSize.width(), iconSize.height());
    auto it = hints.find(key);
    if (it == hints.end())
    {
      QToolButton probe;
      probe.setAutoRaise(true);
      probe.setIconSize(iconSize);
      probe.setStyleSheet(RowButtonStyleSheet);
      it = hints.insert(key, probe.sizeHint());
    }
    return it.value();
  }

  const bool Styled;
};

void setSettingsValue(const QString& key, const QVariant& value)
{
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    app->userSettings()->setValue(key, value);
    return;
  }
  QSettings().setValue(key, value);
}
} // namespace

//-----------------------------------------------------------------------------
// Row buttons
//-----------------------------------------------------------------------------
QToolButton* qKSDLSubjectHierarchyTreeViewPrivate::createRowButton(vtkIdType itemID)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  if (!this->MakeRowButtons)
  {
    this->RowButtonsWanted = true;
    return nullptr;
  }
  ++this->CreatedRowButtons;
  const int iconSize = q->style()->pixelMetric(QStyle::PM_SmallIconSize);
  QToolButton* button = new RowButton(QSize(iconSize, iconSize), underStyleSheet(q->viewport()));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setProperty("itemID", static_cast<long long>(itemID));
  button->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(button, &QWidget::customContextMenuRequested, q,
    &qKSDLSubjectHierarchyTreeView::onButtonContextMenuRequested);
  return button;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setupVisibilityButton(const QModelIndex& index)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  if (!index.isValid())
  {
    return;
  }
  const vtkIdType itemID = this->SortFilterModel->subjectHierarchyItemFromIndex(index);
  if (itemID == InvalidItemID)
  {
    return;
  }
  const QIcon icon = index.data(qKSDLSubjectHierarchyModel::VisibilityIconRole).value<QIcon>();
  // A button that already shows this item only needs its icon.
  if (QToolButton* existing = qobject_cast<QToolButton*>(q->indexWidget(index)))
  {
    if (existing->property("itemID").toLongLong() == itemID)
    {
      existing->setIcon(icon);
      return;
    }
  }
  QToolButton* button = this->createRowButton(itemID);
  if (!button)
  {
    return;
  }
  button->setIcon(icon);
  QObject::connect(button, &QAbstractButton::clicked, q, &qKSDLSubjectHierarchyTreeView::onVisibilityButtonClicked);
  q->setIndexWidget(index, button);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setupColorButton(const QModelIndex& index)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  if (!index.isValid())
  {
    qDebug("%s: skip: invalid proxy index", Q_FUNC_INFO);
    return;
  }
  const QColor color = index.data(qKSDLSubjectHierarchyModel::DisplayColorRole).value<QColor>();
  const vtkIdType itemID = this->SortFilterModel->subjectHierarchyItemFromIndex(index);
  if (!color.isValid() || color.alpha() == 0 || itemID == InvalidItemID)
  {
    // Items without a colour show an empty colour cell.
    if (q->indexWidget(index))
    {
      q->setIndexWidget(index, nullptr);
    }
    return;
  }
  if (QToolButton* existing = qobject_cast<QToolButton*>(q->indexWidget(index)))
  {
    if (existing->property("itemID").toLongLong() == itemID)
    {
      existing->setIcon(colorIcon(color));
      existing->setProperty("persistentIndex", QVariant::fromValue(QPersistentModelIndex(index)));
      return;
    }
  }
  QToolButton* button = this->createRowButton(itemID);
  if (!button)
  {
    return;
  }
  button->setIcon(colorIcon(color));
  button->setProperty("persistentIndex", QVariant::fromValue(QPersistentModelIndex(index)));
  QObject::connect(button, &QAbstractButton::clicked, q, &qKSDLSubjectHierarchyTreeView::onColorButtonClicked);
  q->setIndexWidget(index, button);
}

//-----------------------------------------------------------------------------
int qKSDLSubjectHierarchyTreeViewPrivate::syncRowButtons()
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  this->CreatedRowButtons = 0;
  this->RowButtonRects.clear();
  QAbstractItemModel* model = q->QTreeView::model();
  QVector<int> columns;
  for (int column : { this->Model->visibilityColumn(), this->Model->colorColumn() })
  {
    if (model && column >= 0 && column < model->columnCount())
    {
      columns << column;
    }
  }
  // The buttons are made once all rows are found: a new index widget asks
  // the view for a layout, which its next look-up of a row would carry out
  // at once.
  QSet<QPersistentModelIndex> rows;
  QVector<QModelIndex> cells;
  if (!columns.isEmpty())
  {
    for (const QModelIndex& row : this->rowsInViewport())
    {
      rows.insert(QPersistentModelIndex(row));
      for (int column : columns)
      {
        const QModelIndex cell = row.sibling(row.row(), column);
        cells << cell;
        this->RowButtonRects.insert(cell, q->QTreeView::visualRect(cell));
      }
    }
  }
  for (const QModelIndex& cell : qAsConst(cells))
  {
    if (cell.column() == this->Model->visibilityColumn())
    {
      this->setupVisibilityButton(cell);
    }
    else
    {
      this->setupColorButton(cell);
    }
  }
  // The rows that left the viewport give up their buttons. (A row taken out
  // of the model took its buttons with it.) The view lets them go as it does
  // its editors, and would delete them later; they are deleted at once (a
  // script that scrolls or expands in a loop would otherwise leave them
  // piling up in the viewport), but for the button whose click or menu led
  // here.
  for (const QPersistentModelIndex& row : qAsConst(this->RowButtonRows))
  {
    if (row.isValid() && !rows.contains(row))
    {
      this->releaseRowButtons(row);
    }
  }
  this->RowButtonRows = rows;
  if (this->CreatedRowButtons > 0)
  {
    // Every new widget has a polish request in the event queue, which the
    // event loop only delivers on its next pass. Until then each of them
    // lengthens every search of the queue that Qt makes when an event is
    // posted (hiding or moving a widget posts some) or a widget is deleted.
    // The buttons are polished at once instead.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
  }
  const int created = this->CreatedRowButtons;
  this->CreatedRowButtons = 0;
  if (this->RowButtonsWanted)
  {
    this->RowButtonsWanted = false;
    this->scheduleRowButtonSync();
  }
  return created;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::releaseRowButtons(const QModelIndex& row)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  // The view lets the buttons go as it does its editors, and would delete
  // them later; they are deleted at once (a script that adds, moves or
  // scrolls rows in a loop would otherwise leave them piling up in the
  // viewport), but for the button whose click or menu led here.
  for (int column : { this->Model->visibilityColumn(), this->Model->colorColumn() })
  {
    const QModelIndex cell = column >= 0 ? row.sibling(row.row(), column) : QModelIndex();
    if (QPointer<QWidget> button = cell.isValid() ? q->indexWidget(cell) : nullptr)
    {
      q->closePersistentEditor(cell);
      if (button && button != this->RowButtonInUse)
      {
        delete button.data();
      }
    }
  }
}

//-----------------------------------------------------------------------------
QVector<QModelIndex> qKSDLSubjectHierarchyTreeViewPrivate::rowsInViewport() const
{
  Q_Q(const qKSDLSubjectHierarchyTreeView);
  // The row at the viewport's top edge, then every row below it that starts
  // above its bottom edge. Stepping to the next row and asking for the
  // rectangle of the row just reached are cheap for the base class, which
  // remembers the row it found last.
  QVector<QModelIndex> rows;
  const QModelIndex top = q->indexAt(QPoint(0, 0));
  // A shown column, by which the rows' positions are found.
  const int shownColumn = top.column();
  const int bottom = q->viewport()->height();
  for (QModelIndex row = top.sibling(top.row(), 0); row.isValid(); row = q->indexBelow(row))
  {
    if (q->QTreeView::visualRect(row.sibling(row.row(), shownColumn)).top() >= bottom)
    {
      break;
    }
    rows << row;
  }
  return rows;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::scheduleRowButtonSync()
{
  if (this->RowSetupScheduled)
  {
    return;
  }
  this->RowSetupScheduled = true;
  QTimer::singleShot(0, this->q_ptr, [this]() {
    this->RowSetupScheduled = false;
    const QScopedValueRollback<bool> make(this->MakeRowButtons, true);
    this->q_ptr->updateEditorGeometries();
  });
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyTreeViewPrivate::hasRowButtons(const QModelIndex& index) const
{
  return index.isValid() && this->RowButtonRows.contains(QPersistentModelIndex(index.sibling(index.row(), 0)));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  // A row in the viewport whose colour becomes shown gets its swatch now.
  const QScopedValueRollback<bool> make(this->MakeRowButtons, true);
  const int visibilityColumn = this->Model->visibilityColumn();
  const int colorColumn = this->Model->colorColumn();
  const QModelIndex parent = topLeft.parent();
  for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
  {
    // Rows outside the viewport have no buttons; they get them, with the
    // data of the time, when they come into view.
    if (!this->hasRowButtons(this->SortFilterModel->index(row, 0, parent)))
    {
      continue;
    }
    if (visibilityColumn >= topLeft.column() && visibilityColumn <= bottomRight.column())
    {
      const QModelIndex index = this->SortFilterModel->index(row, visibilityColumn, parent);
      if (QToolButton* button = qobject_cast<QToolButton*>(q->indexWidget(index)))
      {
        button->setIcon(index.data(qKSDLSubjectHierarchyModel::VisibilityIconRole).value<QIcon>());
      }
    }
    if (colorColumn >= topLeft.column() && colorColumn <= bottomRight.column())
    {
      const QModelIndex index = this->SortFilterModel->index(row, colorColumn, parent);
      const QColor color = index.data(qKSDLSubjectHierarchyModel::DisplayColorRole).value<QColor>();
      const bool showColor = color.isValid() && color.alpha() != 0;
      QToolButton* button = qobject_cast<QToolButton*>(q->indexWidget(index));
      if (button && showColor)
      {
        button->setIcon(colorIcon(color));
      }
      else if (button || showColor)
      {
        this->setupColorButton(index);
      }
    }
  }
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyTreeViewPrivate::isRowButtonCell(const QModelIndex& index) const
{
  return index.isValid() &&
         (index.column() == this->Model->visibilityColumn() || index.column() == this->Model->colorColumn());
}

//-----------------------------------------------------------------------------
QIcon qKSDLSubjectHierarchyTreeViewPrivate::colorIcon(const QColor& color)
{
  QHash<QRgb, QIcon>& cache = colorIconCache();
  auto it = cache.find(color.rgba());
  if (it == cache.end())
  {
    it = cache.insert(color.rgba(), QIcon(qKSDLUtils::createColorPixmap(QApplication::style(), color)));
  }
  return it.value();
}

//-----------------------------------------------------------------------------
// Visibility and colour
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setSubjectHierarchyItemVisibility(vtkIdType itemID, VisibilityAction action)
{
  vtkKSDLSubjectHierarchyNode* shNode = this->SubjectHierarchyNode;
  if (itemID == InvalidItemID || !shNode)
  {
    return;
  }
  qTarnelSubjectHierarchyAbstractPlugin* owner =
    qTarnelSubjectHierarchyPluginHandler::instance()->getOwnerPluginForSubjectHierarchyItem(itemID);
  if (!owner)
  {
    qCritical("%s: Subject hierarchy item %lld (named %s) is not owned by any plugin", Q_FUNC_INFO,
      static_cast<long long>(itemID), shNode->GetItemName(itemID).c_str());
    return;
  }
  // Observers of a large branch update once.
  vtkSmartPointer<vtkKSDLScene> scene = shNode->GetScene();
  const bool batch = scene && shNode->GetNumberOfItemChildren(itemID, true) > 10;
  if (batch)
  {
    scene->StartState(vtkKSDL::BatchProcessState);
  }
  int visible = 1;
  switch (action)
  {
    case Show: visible = 1; break;
    case Hide: visible = 0; break;
    case Toggle: visible = owner->getDisplayVisibility(itemID) == 0 ? 1 : 0; break;
  }
  owner->setDisplayVisibility(itemID, visible);
  if (batch)
  {
    scene->EndState(vtkKSDL::BatchProcessState);
  }
  if (this->SubjectHierarchyNode)
  {
    this->SubjectHierarchyNode->ItemModified(itemID);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setVisibilityOfSelectedItems(VisibilityAction action)
{
  vtkKSDLSubjectHierarchyNode* shNode = this->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  // The plug-in of a selected ancestor already acts on its branch.
  QList<vtkIdType> items = this->SelectedItems;
  for (vtkIdType selected : this->SelectedItems)
  {
    std::vector<vtkIdType> descendants;
    shNode->GetItemChildren(selected, descendants, true);
    for (vtkIdType descendant : descendants)
    {
      items.removeAll(descendant);
    }
  }
  for (vtkIdType itemID : items)
  {
    this->setSubjectHierarchyItemVisibility(itemID, action);
  }
}

//-----------------------------------------------------------------------------
QModelIndex qKSDLSubjectHierarchyTreeViewPrivate::sourceColorIndex(vtkIdType itemID,
  const QPersistentModelIndex& persistentIndex) const
{
  QModelIndex index = this->Model->indexFromSubjectHierarchyItem(itemID, this->Model->colorColumn());
  if (!index.isValid() && persistentIndex.isValid())
  {
    index = this->SortFilterModel->mapToSource(persistentIndex);
  }
  return index;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::onColorButtonClicked(vtkIdType itemID,
  const QPersistentModelIndex& persistentIndex)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  QModelIndex cell = persistentIndex.isValid()
                       ? QModelIndex(persistentIndex)
                       : this->SortFilterModel->indexFromSubjectHierarchyItem(itemID, this->Model->colorColumn());
  if (!cell.isValid())
  {
    return;
  }
  const QColor color = cell.data(qKSDLSubjectHierarchyModel::DisplayColorRole).value<QColor>();
  if (q->useTerminologySelector())
  {
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    vtkTarnelTerminologiesModuleLogic* logic =
      app ? vtkTarnelTerminologiesModuleLogic::SafeDownCast(app->moduleLogic("Terminologies")) : nullptr;
    vtkNew<vtkTarnelTerminologyEntry> entry;
    const QString entryText = cell.data(qKSDLSubjectHierarchyModel::TerminologyEntryRole).toString();
    if (logic && !entryText.isEmpty())
    {
      vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(entryText.toUtf8().constData(), entry);
    }
    const QVariant colorAuto = cell.data(qKSDLSubjectHierarchyModel::ColorAutoUpdateRole);
    QColor generated = cell.data(qKSDLSubjectHierarchyModel::MetadataColorRole).value<QColor>();
    if (!generated.isValid())
    {
      generated = color;
    }
    qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle bundle(entry,
      cell.data(qKSDLSubjectHierarchyModel::TerminologyNameRole).toString(),
      cell.data(qKSDLSubjectHierarchyModel::NameAutoUpdateRole).toBool(), color,
      colorAuto.isValid() ? colorAuto.toBool() : true, generated);
    if (!qTarnelTerminologySelectorDialog::getTerminology(bundle, q))
    {
      return;
    }
    // The item may have gone while the dialog was open: found again by ID.
    const QModelIndex sourceIndex = this->sourceColorIndex(itemID, persistentIndex);
    if (!sourceIndex.isValid())
    {
      return;
    }
    this->Model->setData(sourceIndex, bundle.Color, qKSDLSubjectHierarchyModel::DisplayColorRole);
    this->Model->setData(sourceIndex, bundle.ColorAutoGenerated, qKSDLSubjectHierarchyModel::ColorAutoUpdateRole);
    this->Model->setData(sourceIndex, bundle.GeneratedColor.isValid() ? bundle.GeneratedColor : bundle.Color,
      qKSDLSubjectHierarchyModel::MetadataColorRole);
    this->Model->setData(sourceIndex, bundle.Name, qKSDLSubjectHierarchyModel::TerminologyNameRole);
    this->Model->setData(sourceIndex, bundle.NameAutoGenerated, qKSDLSubjectHierarchyModel::NameAutoUpdateRole);
    if (logic)
    {
      this->Model->setData(sourceIndex,
        QString::fromUtf8(
          vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(bundle.GetTerminologyEntry()).c_str()),
        qKSDLSubjectHierarchyModel::TerminologyEntryRole);
    }
    return;
  }
  ctkColorPickerButton* picker = new ctkColorPickerButton(q);
  picker->setProperty("changeColorOnSet", true);
  picker->setDisplayColorName(false);
  picker->setDialogOptions(ctkColorPickerButton::ColorDialogOptions(13));
  picker->setColor(color);
  picker->setProperty("itemID", static_cast<long long>(itemID));
  picker->setProperty("persistentIndex", QVariant::fromValue(QPersistentModelIndex(cell)));
  picker->hide();
  QObject::connect(picker, SIGNAL(colorChanged(QColor)), q, SLOT(onColorPickerColorChanged(QColor)));
  picker->changeColor();
  picker->deleteLater();
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setHighlight(vtkIdType itemID, const QColor& color)
{
  if (QStandardItem* item = this->Model->itemFromSubjectHierarchyItem(itemID, this->Model->nameColumn()))
  {
    item->setBackground(QBrush(color, Qt::SolidPattern));
  }
}
//-----------------------------------------------------------------------------
// Visibility and colour cells
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::updateEditorGeometries()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (d->RowButtonRectsActive)
  {
    this->QTreeView::updateEditorGeometries();
    return;
  }
  // Outside a layout (the base class asks after rows were removed, for one)
  // the index widgets are placed on the next pass of the event loop: the
  // base class would lay every row out now, for each row a script moves.
  if (d->Layouts == 0 && !d->MakeRowButtons)
  {
    d->scheduleRowButtonSync();
    return;
  }
  // A pending layout is done first; it places the index widgets itself (it
  // ends in this function).
  const int passes = d->EditorGeometryPasses;
  this->executeDelayedItemsLayout();
  if (d->EditorGeometryPasses != passes)
  {
    return;
  }
  ++d->EditorGeometryPasses;
  int madeButtons = 0;
  int rowHeight = -1;
  if (this->isVisible() || !d->ShownOnce)
  {
    // With uniform row heights every row has the height of the first one;
    // the layout has just been done, so the height asks for none.
    const QModelIndex top = this->indexAt(QPoint(0, 0));
    rowHeight = this->uniformRowHeights() && top.isValid() ? this->rowHeight(top) : -1;
    madeButtons = d->syncRowButtons();
  }
  // The base class looks every index widget's row up from the start of its
  // search, in no particular order. The rectangles of the button cells were
  // found in the one pass over the rows in the viewport instead.
  d->RowButtonRectsActive = true;
  d->RowHeightBeforeNewButtons = madeButtons > 0 ? rowHeight : -1;
  this->QTreeView::updateEditorGeometries();
  d->RowHeightBeforeNewButtons = -1;
  d->RowButtonRectsActive = false;
  d->RowButtonRects.clear();
}

void qKSDLSubjectHierarchyTreeView::scrollContentsBy(int dx, int dy)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  this->QTreeView::scrollContentsBy(dx, dy);
  const QScopedValueRollback<bool> make(d->MakeRowButtons, true);
  this->updateEditorGeometries();
}

void qKSDLSubjectHierarchyTreeView::updateGeometries()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  const QScopedValueRollback<int> layout(d->Layouts, d->Layouts + 1);
  this->QTreeView::updateGeometries();
}

void qKSDLSubjectHierarchyTreeView::doItemsLayout()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  const QScopedValueRollback<int> layout(d->Layouts, d->Layouts + 1);
  const int rowHeightBefore = d->RowHeightBeforeNewButtons;
  d->RowHeightBeforeNewButtons = -1;
  if (rowHeightBefore >= 0 && this->uniformRowHeights())
  {
    // The layout the new row buttons asked for. The rows are the same and
    // the base class would give each the height of the first row (its index
    // widgets included): when that is the height they have, the new layout
    // would be the old one, made again over every row of the tree (every
    // row of an expand-all, and at each scroll that brings rows into the
    // viewport). The index widgets, scroll bars and header are laid out as
    // the base class does after it laid the rows out.
    QAbstractItemModel* model = this->QTreeView::model();
    const QModelIndex first = model ? model->index(0, 0, this->rootIndex()) : QModelIndex();
    if (first.isValid() && this->indexRowSizeHint(first) == rowHeightBefore)
    {
      this->QAbstractItemView::doItemsLayout();
      return;
    }
    // The rows change their height: other rows are in the viewport now.
    d->scheduleRowButtonSync();
  }
  this->QTreeView::doItemsLayout();
}

void qKSDLSubjectHierarchyTreeView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // The buttons of the rows that go, and of the rows under them.
  const QList<QPersistentModelIndex> rows = d->RowButtonRows.values();
  for (const QPersistentModelIndex& row : rows)
  {
    for (QModelIndex ancestor = row; ancestor.isValid(); ancestor = ancestor.parent())
    {
      if (ancestor.row() >= start && ancestor.row() <= end && ancestor.parent() == parent)
      {
        d->releaseRowButtons(row);
        d->RowButtonRows.remove(row);
        break;
      }
    }
  }
  this->QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

QRect qKSDLSubjectHierarchyTreeView::visualRect(const QModelIndex& index) const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  if (d->RowButtonRectsActive && index.model() == d->SortFilterModel && d->isRowButtonCell(index))
  {
    auto it = d->RowButtonRects.constFind(index);
    if (it != d->RowButtonRects.constEnd())
    {
      return it.value();
    }
  }
  return this->QTreeView::visualRect(index);
}

int qKSDLSubjectHierarchyTreeView::sizeHintForColumn(int column) const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  const bool buttonColumn =
    column >= 0 && (column == d->Model->visibilityColumn() || column == d->Model->colorColumn());
  if (!buttonColumn && (column < 0 || column != d->Model->transformColumn()))
  {
    return this->QTreeView::sizeHintForColumn(column);
  }
  // These columns fit their contents, which the header measures again at
  // every layout: the base class would measure up to a thousand rows, and
  // ask the item delegate about each cell. Every cell of a row-button column
  // is as wide as its button (or empty), and every cell of the transform
  // column shows one small icon or nothing: the rows in the viewport tell
  // the width, measured as the base class measures a cell.
  int width = -1;
  const QStyleOptionViewItem option = this->viewOptions();
  for (const QModelIndex& row : d->rowsInViewport())
  {
    const QModelIndex cell = row.sibling(row.row(), column);
    int cellWidth = this->itemDelegate(cell)->sizeHint(option, cell).width();
    if (QWidget* button = buttonColumn ? this->indexWidget(cell) : nullptr)
    {
      cellWidth =
        std::max(cellWidth, qBound(button->minimumWidth(), button->sizeHint().width(), button->maximumWidth()));
    }
    width = std::max(width, cellWidth);
  }
  return width >= 0 ? width : this->QTreeView::sizeHintForColumn(column);
}

void qKSDLSubjectHierarchyTreeView::onSortFilterModelChanged()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->scheduleRowButtonSync();
}

void qKSDLSubjectHierarchyTreeView::onSortFilterDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->onDataChanged(topLeft, bottomRight);
}

void qKSDLSubjectHierarchyTreeView::onVisibilityButtonClicked()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  QToolButton* button = qobject_cast<QToolButton*>(this->sender());
  if (!button)
  {
    return;
  }
  const QScopedValueRollback<QPointer<QWidget>> inUse(d->RowButtonInUse, button);
  bool ok = false;
  const vtkIdType itemID = button->property("itemID").toLongLong(&ok);
  if (ok && itemID != InvalidItemID)
  {
    d->setSubjectHierarchyItemVisibility(itemID, qKSDLSubjectHierarchyTreeViewPrivate::Toggle);
  }
}

void qKSDLSubjectHierarchyTreeView::hideSelectedItems()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->setVisibilityOfSelectedItems(qKSDLSubjectHierarchyTreeViewPrivate::Hide);
}

void qKSDLSubjectHierarchyTreeView::showSelectedItems()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->setVisibilityOfSelectedItems(qKSDLSubjectHierarchyTreeViewPrivate::Show);
}

void qKSDLSubjectHierarchyTreeView::toggleVisibilityOfSelectedItems()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->setVisibilityOfSelectedItems(qKSDLSubjectHierarchyTreeViewPrivate::Toggle);
}

bool qKSDLSubjectHierarchyTreeView::useTerminologySelector() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  if (d->UseTerminologySelectorSettingsKey.isEmpty())
  {
    return d->UseTerminologySelector;
  }
  return settingsValue(d->UseTerminologySelectorSettingsKey, true).toBool();
}

void qKSDLSubjectHierarchyTreeView::setUseTerminologySelector(bool useTerminologySelector)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->UseTerminologySelector = useTerminologySelector;
  if (!d->UseTerminologySelectorSettingsKey.isEmpty())
  {
    setSettingsValue(d->UseTerminologySelectorSettingsKey, useTerminologySelector);
  }
}

void qKSDLSubjectHierarchyTreeView::onColorButtonClicked()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  QToolButton* button = qobject_cast<QToolButton*>(this->sender());
  if (!button)
  {
    return;
  }
  const QScopedValueRollback<QPointer<QWidget>> inUse(d->RowButtonInUse, button);
  bool ok = false;
  const vtkIdType itemID = button->property("itemID").toLongLong(&ok);
  if (!ok || itemID == InvalidItemID)
  {
    return;
  }
  d->onColorButtonClicked(itemID, button->property("persistentIndex").value<QPersistentModelIndex>());
}

void qKSDLSubjectHierarchyTreeView::onColorPickerColorChanged(const QColor& color)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  QObject* picker = this->sender();
  if (!picker)
  {
    return;
  }
  bool ok = false;
  const vtkIdType itemID = picker->property("itemID").toLongLong(&ok);
  if (!ok || itemID == InvalidItemID)
  {
    return;
  }
  const QModelIndex sourceIndex =
    d->sourceColorIndex(itemID, picker->property("persistentIndex").value<QPersistentModelIndex>());
  if (!sourceIndex.isValid())
  {
    return;
  }
  // A colour chosen by hand no longer follows the terminology.
  d->Model->setData(sourceIndex, color, qKSDLSubjectHierarchyModel::DisplayColorRole);
  d->Model->setData(sourceIndex, false, qKSDLSubjectHierarchyModel::ColorAutoUpdateRole);
}
