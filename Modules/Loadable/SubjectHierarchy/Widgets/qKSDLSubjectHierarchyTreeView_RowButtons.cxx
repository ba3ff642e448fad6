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
  button->setIcon(colorIcon(color));
  button->setProperty("persistentIndex", QVariant::fromValue(QPersistentModelIndex(index)));
  QObject::connect(button, &QAbstractButton::clicked, q, &qKSDLSubjectHierarchyTreeView::onColorButtonClicked);
  q->setIndexWidget(index, button);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setupAllButtons()
{
  this->CreatedRowButtons = 0;
  this->setupRowsRecursively(QModelIndex());
  if (this->CreatedRowButtons > 0)
  {
    // Every new widget has a polish request in the event queue, which the
    // event loop only delivers on its next pass. Until then each of them
    // lengthens every search of the queue that Qt makes when an event is
    // posted (hiding or moving a widget posts some) or a widget is deleted:
    // with a button on every row that search is repeated for each button.
    // The buttons are polished at once instead.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
  }
  this->CreatedRowButtons = 0;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::setupRowsRecursively(const QModelIndex& parent)
{
  for (int row = 0; row < this->SortFilterModel->rowCount(parent); ++row)
  {
    if (this->Model->visibilityColumn() >= 0)
    {
      this->setupVisibilityButton(this->SortFilterModel->index(row, this->Model->visibilityColumn(), parent));
    }
    if (this->Model->colorColumn() >= 0)
    {
      this->setupColorButton(this->SortFilterModel->index(row, this->Model->colorColumn(), parent));
    }
    this->setupRowsRecursively(this->SortFilterModel->index(row, 0, parent));
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeViewPrivate::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  const int visibilityColumn = this->Model->visibilityColumn();
  const int colorColumn = this->Model->colorColumn();
  const QModelIndex parent = topLeft.parent();
  for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
  {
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
void qKSDLSubjectHierarchyTreeViewPrivate::findRowButtonRects()
{
  Q_Q(qKSDLSubjectHierarchyTreeView);
  this->RowButtonRects.clear();
  QAbstractItemModel* model = q->QTreeView::model();
  if (!model)
  {
    return;
  }
  QVector<int> columns;
  for (int column : { this->Model->visibilityColumn(), this->Model->colorColumn() })
  {
    if (column >= 0 && column < model->columnCount())
    {
      columns << column;
    }
  }
  if (columns.isEmpty())
  {
    return;
  }
  // The shown rows in the view's order: the first row under the root that
  // is not hidden, then every row below the previous one. Stepping to the
  // next row and asking for the rectangles of the row just reached are
  // cheap for the base class, which remembers the row it found last.
  const QModelIndex root = q->rootIndex();
  QModelIndex row;
  for (int position = 0; position < model->rowCount(root) && !row.isValid(); ++position)
  {
    if (!q->isRowHidden(position, root))
    {
      row = model->index(position, 0, root);
    }
  }
  std::vector<QModelIndex> collapsedBranch;
  for (; row.isValid(); row = q->indexBelow(row))
  {
    for (int column : columns)
    {
      const QModelIndex cell = row.sibling(row.row(), column);
      this->RowButtonRects.insert(cell, q->QTreeView::visualRect(cell));
    }
    // The rows under a collapsed row are not laid out: no rectangle.
    if (q->isExpanded(row) || !model->hasChildren(row))
    {
      continue;
    }
    collapsedBranch.assign(1, row);
    while (!collapsedBranch.empty())
    {
      const QModelIndex parent = collapsedBranch.back();
      collapsedBranch.pop_back();
      for (int position = 0; position < model->rowCount(parent); ++position)
      {
        for (int column : columns)
        {
          this->RowButtonRects.insert(model->index(position, column, parent), QRect());
        }
        const QModelIndex child = model->index(position, 0, parent);
        if (model->hasChildren(child))
        {
          collapsedBranch.push_back(child);
        }
      }
    }
  }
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
  // The index widgets are children of the viewport. With only a few of them
  // the base class's look-ups cost less than a pass over the shown rows.
  const int fewWidgets = 16;
  if (d->RowButtonRectsActive || this->viewport()->children().size() < fewWidgets)
  {
    this->QTreeView::updateEditorGeometries();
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
  // The base class looks every index widget's row up from the start of its
  // search, in no particular order: with a button on every row that is a
  // search of the tree per button. The rectangles of the button cells are
  // found in one pass instead.
  d->findRowButtonRects();
  d->RowButtonRectsActive = true;
  this->QTreeView::updateEditorGeometries();
  d->RowButtonRectsActive = false;
  d->RowButtonRects.clear();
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

void qKSDLSubjectHierarchyTreeView::onSortFilterModelChanged()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->setupAllButtons();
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
