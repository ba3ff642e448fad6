/*
 * Shows the segments of a segmentation node in a table with per-row buttons, a filter bar and a
 * context menu. The table displays a sort and filter proxy placed over qKSDLSegmentsModel, so row
 * numbers here are proxy rows, and segments are identified by ID wherever rows may shift. User
 * actions change the segment, segmentation or display node, and the model then updates the cells
 * and button icons from the node's events. Filter settings go both ways between the proxy and the
 * node, with a timer delaying the write and a flag stopping the echo. Dialogs run nested event
 * loops, so node and segment are looked up again after them.
 */
#include "qKSDLSegmentsTableView.h"

#include "qKSDLSegmentsModel.h"
#include "qKSDLSegmentsNameDelegate.h"
#include "qKSDLSortFilterSegmentsProxyModel.h"
#include "SegmentListFilterParameters.h"
#include "SegmentationWidgetsUserSettings.h"

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelLayoutManager.h>
#include <qTarnelTerminologySelectorDialog.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkTarnelSegmentationsModuleLogic.h>
#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyEntry.h>

#include <qKSDLItemDelegate.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLUtils.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>

#include <ctkColorDialog.h>
#include <ctkSearchBox.h>

#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

// Takes the Qt logging call itself as an argument, so one macro serves several severities.
// Q_FUNC_INFO expands where the macro is used and therefore names the calling method.
#define SEGMENTS_TABLE_LOG(level, text) level().noquote().nospace() << Q_FUNC_INFO << text

namespace
{
// Indexed by status value, so the order has to match the status constants of the segmentations
// logic, just as the ShowStatusButtons array does.
const char* StatusIconPaths[4] = { ":Icons/NotStarted.png", ":Icons/InProgress.png", ":Icons/Completed.png",
  ":Icons/Flagged.png" };
} // namespace

//----------------------------------------------------------------------------
class Ui_qKSDLSegmentsTableView
{
public:
  QGridLayout* gridLayout = nullptr;
  QLabel* SegmentsTableMessageLabel = nullptr;
  QWidget* FilterBar = nullptr;
  ctkSearchBox* FilterLineEdit = nullptr;
  QPushButton* ShowNotStartedButton = nullptr;
  QPushButton* ShowInProgressButton = nullptr;
  QPushButton* ShowCompletedButton = nullptr;
  QPushButton* ShowFlaggedButton = nullptr;
  QTableView* SegmentsTable = nullptr;

  // Creates the widgets with the given widget as direct or indirect parent, so Qt deletes them
  // together with it. It makes no connections; init() does that once the models exist.
  void setupUi(QWidget* widget)
  {
    const char* context = "qKSDLSegmentsTableView";
    widget->setObjectName("qKSDLSegmentsTableView");
    widget->setWindowTitle(QCoreApplication::translate(context, "qKSDLSegmentsTableView"));
    widget->resize(249, 247);
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);

    this->gridLayout = new QGridLayout(widget);
    this->gridLayout->setContentsMargins(0, 0, 0, 0);

    this->SegmentsTableMessageLabel = new QLabel(widget);
    this->SegmentsTableMessageLabel->setObjectName("SegmentsTableMessageLabel");
    QFont bold = this->SegmentsTableMessageLabel->font();
    bold.setWeight(75);
    bold.setBold(true);
    this->SegmentsTableMessageLabel->setFont(bold);
    this->SegmentsTableMessageLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    this->SegmentsTableMessageLabel->setText(QCoreApplication::translate(context, "No node selected"));
    this->gridLayout->addWidget(this->SegmentsTableMessageLabel, 0, 0);

    this->FilterBar = new QWidget(widget);
    this->FilterBar->setObjectName("FilterBar");
    this->FilterBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHBoxLayout* filterLayout = new QHBoxLayout(this->FilterBar);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    this->FilterLineEdit = new ctkSearchBox(this->FilterBar);
    this->FilterLineEdit->setObjectName("FilterLineEdit");
    this->FilterLineEdit->setShowSearchIcon(true);
    this->FilterLineEdit->setPlaceholderText(QCoreApplication::translate(context, "Filter"));
    filterLayout->addWidget(this->FilterLineEdit);
    // The buttons are checkable so that they can display the filter state. Their initial check
    // state is not set here; it follows the proxy's in onSegmentsFilterModified.
    auto statusButton = [&](const char* name, const char* icon, const char* toolTip) {
      QPushButton* button = new QPushButton(this->FilterBar);
      button->setObjectName(name);
      button->setCheckable(true);
      button->setIcon(QIcon(icon));
      button->setIconSize(QSize(16, 16));
      button->setToolTip(QCoreApplication::translate(context, toolTip));
      filterLayout->addWidget(button);
      return button;
    };
    this->ShowNotStartedButton =
      statusButton("ShowNotStartedButton", ":/Icons/NotStarted.png", "Show/Hide not started segments");
    this->ShowInProgressButton =
      statusButton("ShowInProgressButton", ":/Icons/InProgress.png", "Show/Hide in progress segments");
    this->ShowCompletedButton =
      statusButton("ShowCompletedButton", ":/Icons/Completed.png", "Show/Hide completed segments");
    this->ShowFlaggedButton = statusButton("ShowFlaggedButton", ":/Icons/Flagged.png", "Show/Hide flagged segments");
    this->gridLayout->addWidget(this->FilterBar, 1, 0);

    this->SegmentsTable = new QTableView(widget);
    this->SegmentsTable->setObjectName("SegmentsTable");
    this->SegmentsTable->setEnabled(true);
    this->SegmentsTable->setMinimumHeight(75);
    this->SegmentsTable->setAlternatingRowColors(true);
    this->SegmentsTable->setIconSize(QSize(16, 16));
    this->SegmentsTable->setSortingEnabled(false);
    this->SegmentsTable->setProperty("columnCount", 6);
    this->SegmentsTable->horizontalHeader()->setDefaultSectionSize(48);
    this->SegmentsTable->horizontalHeader()->setStretchLastSection(true);
    this->SegmentsTable->verticalHeader()->setVisible(false);
    this->gridLayout->addWidget(this->SegmentsTable, 3, 0);
  }
};

//----------------------------------------------------------------------------
class qKSDLSegmentsTableViewPrivate : public Ui_qKSDLSegmentsTableView
{
  Q_DECLARE_PUBLIC(qKSDLSegmentsTableView);

protected:
  qKSDLSegmentsTableView* const q_ptr;

public:
  qKSDLSegmentsTableViewPrivate(qKSDLSegmentsTableView& object);
  // Builds models, connections and delegates. It needs the public object's d_ptr, so it is called
  // from that object's constructor body.
  void init();

  /// Puts the visibility, status and colour buttons into the row's cells.
  void setupRowButtons(int row);
  void setupAllRowButtons();
  /// Resets the icon of the button in the cell from the model.
  void refreshButton(const QModelIndex& index);
  QIcon colorIcon(const QModelIndex& index) const;
  /// The proxy rows that are selected, top to bottom.
  QList<int> selectedRows() const;
  /// The display node the operations on \a selected segments change, after
  /// the checks they share (logged after \a function); null when one fails.
  vtkKSDLSegmentationDisplayNode* displayNodeForSelection(const char* function, const QStringList& selected);
  /// Moves each selected segment one displayed row up (-1) or down (+1).
  void moveSelectedSegments(const char* function, int step);

  // Weak, so this pointer does not keep the node alive; the reference that does is the model's
  // smart pointer. It can become null, which is why the slots test it before use.
  vtkWeakPointer<vtkKSDLSegmentationNode> SegmentationNode;
  // True while filter settings are being loaded from the node, so that onSegmentsFilterModified
  // does not schedule writing them back.
  bool IsUpdatingWidgetFromKSDL = false;
  // The wanted state of the bar, and the value stored in the node. The widget's own isVisible()
  // would also depend on whether its parents are shown.
  bool FilterBarVisible = false;
  qKSDLSegmentsModel* Model = nullptr;
  qKSDLSortFilterSegmentsProxyModel* SortFilterModel = nullptr;
  QIcon StatusIcons[4];
  // Indexed by status value. The pointers refer to the buttons made in setupUi and own nothing.
  QPushButton* ShowStatusButtons[4] = { nullptr, nullptr, nullptr, nullptr };
  QTimer FilterParameterChangedTimer;
  bool JumpToSelectedSegmentEnabled = false;
  // Saved in modelAboutToBeReset and used again in modelReset, together with the selected IDs
  // below, to carry the selection across a model reset.
  bool WasBlockingTableSignals = false;
  QStringList SelectedSegmentIDsBeforeReset;
  // With a key, the choice is read from the application settings. When the key is empty, the
  // UseTerminologySelector member below holds the choice for this widget alone.
  QString UseTerminologySelectorSettingsKey = "Segmentations/UseTerminologySelector";
  int UserSetCustomNameOrColorCount = 0;
  bool TerminologySelectorOptionVisible = true;
  bool UseTerminologySelector = true;
  bool TerminologySelectorAutoDisable = true;
};

//----------------------------------------------------------------------------
qKSDLSegmentsTableViewPrivate::qKSDLSegmentsTableViewPrivate(qKSDLSegmentsTableView& object)
  : q_ptr(&object)
{
}

void qKSDLSegmentsTableViewPrivate::init()
{
  Q_Q(qKSDLSegmentsTableView);
  this->setupUi(q);

  this->Model = new qKSDLSegmentsModel(this->SegmentsTable);
  this->SortFilterModel = new qKSDLSortFilterSegmentsProxyModel(this->SegmentsTable);
  this->SortFilterModel->setSourceModel(this->Model);
  // Must come before the selection model is connected below, because setModel gives the view a new
  // selection model.
  this->SegmentsTable->setModel(this->SortFilterModel);

  for (int status = 0; status < 4; ++status)
  {
    this->StatusIcons[status] = QIcon(StatusIconPaths[status]);
  }
  this->ShowStatusButtons[vtkTarnelSegmentationsModuleLogic::NotStarted] = this->ShowNotStartedButton;
  this->ShowStatusButtons[vtkTarnelSegmentationsModuleLogic::InProgress] = this->ShowInProgressButton;
  this->ShowStatusButtons[vtkTarnelSegmentationsModuleLogic::Completed] = this->ShowCompletedButton;
  this->ShowStatusButtons[vtkTarnelSegmentationsModuleLogic::Flagged] = this->ShowFlaggedButton;
  for (int status = 0; status < 4; ++status)
  {
    // onShowStatusButtonClicked serves all four buttons and reads this property to learn which
    // status was clicked.
    this->ShowStatusButtons[status]->setProperty("Status", status);
  }

  // Each filter change restarts the timer, so while the user types the node is written once, 500
  // ms after the last change, and not at every key.
  this->FilterParameterChangedTimer.setInterval(500);
  this->FilterParameterChangedTimer.setSingleShot(true);

  this->FilterBar->setVisible(false);
  this->FilterBarVisible = false;
  this->SortFilterModel->setFilterEnabled(false);

  this->SegmentsTable->setColumnHidden(this->Model->layerColumn(), true);
  this->SegmentsTableMessageLabel->setVisible(false);
  this->SegmentsTableMessageLabel->setText(QString());

  QHeaderView* header = this->SegmentsTable->horizontalHeader();
  for (int column = 0; column < this->Model->columnCount(); ++column)
  {
    // The name column takes the width that is left over and the others fit their contents. The
    // stretching of the last section that setupUi turned on is switched off below, or the last
    // visible column would compete for that space.
    header->setSectionResizeMode(column,
      column == this->Model->nameColumn() ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
  }
  header->setStretchLastSection(false);
  this->SegmentsTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  this->SegmentsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Leaves in-place editing to the platform's edit key. Double clicks are handled by
  // onSegmentsTableDoubleClicked, which decides between a dialog and the cell editor. readOnly()
  // derives its answer from this setting.
  this->SegmentsTable->setEditTriggers(QAbstractItemView::EditKeyPressed);

  QObject::connect(&this->FilterParameterChangedTimer, SIGNAL(timeout()), q, SLOT(updateKSDLFromFilterParameters()));
  QObject::connect(this->SegmentsTable->selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)), q,
    SLOT(onSegmentSelectionChanged(QItemSelection, QItemSelection)));
  QObject::connect(this->Model, SIGNAL(segmentAboutToBeModified(QString)), q,
    SIGNAL(segmentAboutToBeModified(QString)));
  // Connected after setSourceModel, and Qt runs direct connections in the order they were made.
  // When the modelReset slot restores the selection, the proxy has therefore already handled the
  // reset and can map IDs to rows again.
  QObject::connect(this->Model, SIGNAL(modelAboutToBeReset()), q, SLOT(modelAboutToBeReset()));
  QObject::connect(this->Model, SIGNAL(modelReset()), q, SLOT(modelReset()));
  QObject::connect(this->SegmentsTable, SIGNAL(doubleClicked(QModelIndex)), q,
    SLOT(onSegmentsTableDoubleClicked(QModelIndex)));
  // textEdited reports typing but not setText, so the text that onSegmentsFilterModified puts into
  // the box does not come back here as a new edit.
  QObject::connect(this->FilterLineEdit, SIGNAL(textEdited(QString)), this->SortFilterModel,
    SLOT(setTextFilter(QString)));
  for (QPushButton* button : this->ShowStatusButtons)
  {
    // clicked, unlike toggled, is not sent by setChecked, so updating the buttons from the proxy
    // does not set the filter again.
    QObject::connect(button, SIGNAL(clicked()), q, SLOT(onShowStatusButtonClicked()));
  }
  QObject::connect(this->SortFilterModel, SIGNAL(filterModified()), q, SLOT(onSegmentsFilterModified()));

  this->SegmentsTable->setItemDelegateForColumn(this->Model->nameColumn(), new qKSDLSegmentsNameDelegate(q));
  this->SegmentsTable->setItemDelegateForColumn(this->Model->opacityColumn(), new qKSDLItemDelegate(q));

  this->SegmentsTable->installEventFilter(q);

  // The lambdas capture the private object, which goes away with the view. The guard is tested
  // before anything else is touched when the delayed call runs.
  QPointer<qKSDLSegmentsTableView> guard(q);
  QObject::connect(this->SortFilterModel, &QAbstractItemModel::rowsInserted, q,
    [this, guard](const QModelIndex& parent, int first, int last) {
      // Rows below a valid parent are not rows of the table and get no buttons.
      if (parent.isValid())
      {
        return;
      }
      // The buttons are made once the insertion is over.
      QTimer::singleShot(0, guard.data(), [this, guard, first, last]() {
        if (!guard)
        {
          return;
        }
        // The table may have changed since the insertion was reported. Row numbers that no longer
        // exist give invalid indexes, which setupRowButtons passes over.
        for (int row = first; row <= last; ++row)
        {
          this->setupRowButtons(row);
        }
      });
    });
  // Existing buttons get their icons from here when the model changes; the click handlers do not
  // set icons themselves. Both ends of the reported range are inclusive.
  QObject::connect(this->SortFilterModel, &QAbstractItemModel::dataChanged, q,
    [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
      for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
      {
        for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
        {
          this->refreshButton(this->SortFilterModel->index(row, column, topLeft.parent()));
        }
      }
    });
}

//----------------------------------------------------------------------------
QIcon qKSDLSegmentsTableViewPrivate::colorIcon(const QModelIndex& index) const
{
  const QColor color = index.data(qKSDLSegmentsModel::ColorRole).value<QColor>();
  return QIcon(qKSDLUtils::createColorPixmap(QApplication::style(), color));
}

// May be called again for a row that has buttons, since setIndexWidget replaces the widget in a
// cell and the view owns what it is given. Handlers do not capture the row number, because
// sorting, filtering and moving change it.
void qKSDLSegmentsTableViewPrivate::setupRowButtons(int row)
{
  Q_Q(qKSDLSegmentsTableView);
  auto makeButton = [&](const QModelIndex& index, const QIcon& icon) {
    QToolButton* button = new QToolButton(this->SegmentsTable);
    button->setAutoRaise(true);
    // Without focus on the button, a click leaves the keyboard focus where it was, and the arrow
    // keys keep working on the table.
    button->setFocusPolicy(Qt::NoFocus);
    const int size = q->style()->pixelMetric(QStyle::PM_SmallIconSize);
    button->setIconSize(QSize(size, size));
    button->setStyleSheet("QToolButton { padding: 0px; }");
    button->setIcon(icon);
    this->SegmentsTable->setIndexWidget(index, button);
    return button;
  };

  const QModelIndex visibilityIndex = this->SortFilterModel->index(row, this->Model->visibilityColumn());
  if (visibilityIndex.isValid())
  {
    const QString segmentID = this->SortFilterModel->segmentIDFromIndex(visibilityIndex);
    QToolButton* button =
      makeButton(visibilityIndex, visibilityIndex.data(qKSDLSegmentsModel::VisibilityIconRole).value<QIcon>());
    QObject::connect(button, &QToolButton::clicked, q, [this, q, segmentID]() {
      if (!this->SegmentationNode)
      {
        return;
      }
      QStandardItem* item = this->Model->itemFromSegmentID(segmentID, this->Model->visibilityColumn());
      if (!item)
      {
        return;
      }
      // Toggles the combined state shown by the icon, not just the segment's main switch. If that
      // switch is on while all display modes are off, the role is false, and the request to show
      // the segment makes setSegmentVisibility switch the modes on.
      const bool visible = item->data(qKSDLSegmentsModel::VisibilityRole).toInt() != 0;
      q->setSegmentVisibility(segmentID, visible ? 0 : 1, -1, -1, -1);
    });
  }

  const QModelIndex statusIndex = this->SortFilterModel->index(row, this->Model->statusColumn());
  if (statusIndex.isValid())
  {
    const QString segmentID = this->SortFilterModel->segmentIDFromIndex(statusIndex);
    QToolButton* button = makeButton(statusIndex, statusIndex.data(qKSDLSegmentsModel::StatusIconRole).value<QIcon>());
    QObject::connect(button, &QToolButton::clicked, q, [this, segmentID]() {
      // The segment is looked up at each click, because it may have been removed since the button
      // was made.
      vtkSegment* segment = this->SegmentationNode
                              ? this->SegmentationNode->GetSegmentation()->GetSegment(segmentID.toStdString())
                              : nullptr;
      if (!segment)
      {
        return;
      }
      // Clicks lead from not started to in progress, completed and flagged, and from then on
      // alternate between flagged and completed. A click does not bring a segment with one of
      // these four statuses back to not started; the context menu does. An unrecognized status
      // becomes not started.
      int status = vtkTarnelSegmentationsModuleLogic::NotStarted;
      switch (vtkTarnelSegmentationsModuleLogic::GetSegmentStatus(segment))
      {
        case vtkTarnelSegmentationsModuleLogic::NotStarted:
          status = vtkTarnelSegmentationsModuleLogic::InProgress;
          break;
        case vtkTarnelSegmentationsModuleLogic::InProgress:
          status = vtkTarnelSegmentationsModuleLogic::Completed;
          break;
        case vtkTarnelSegmentationsModuleLogic::Completed: status = vtkTarnelSegmentationsModuleLogic::Flagged; break;
        case vtkTarnelSegmentationsModuleLogic::Flagged: status = vtkTarnelSegmentationsModuleLogic::Completed; break;
        default: break;
      }
      vtkTarnelSegmentationsModuleLogic::SetSegmentStatus(segment, status);
    });
  }

  const QModelIndex colorIndex = this->SortFilterModel->index(row, this->Model->colorColumn());
  if (colorIndex.isValid())
  {
    QToolButton* button = makeButton(colorIndex, this->colorIcon(colorIndex));
    // The double click handler wants an index, and a persistent one follows its cell when rows
    // move and turns invalid when the row goes away.
    const QPersistentModelIndex persistentIndex(colorIndex);
    QObject::connect(button, &QToolButton::clicked, q, [q, persistentIndex]() {
      if (persistentIndex.isValid())
      {
        q->onSegmentsTableDoubleClicked(persistentIndex);
      }
    });
  }
}

void qKSDLSegmentsTableViewPrivate::setupAllRowButtons()
{
  // Covers the rows the filter lets through at this moment; rows that appear later are handled by
  // the rowsInserted connection.
  for (int row = 0; row < this->SortFilterModel->rowCount(); ++row)
  {
    this->setupRowButtons(row);
  }
}

void qKSDLSegmentsTableViewPrivate::refreshButton(const QModelIndex& index)
{
  if (!index.isValid())
  {
    return;
  }
  // Cells without a button, such as name and opacity, and rows whose buttons are still waiting to
  // be made give null. Nothing is lost for the latter, since a new button reads its icon from the
  // model.
  QToolButton* button = qobject_cast<QToolButton*>(this->SegmentsTable->indexWidget(index));
  if (!button)
  {
    return;
  }
  if (index.column() == this->Model->visibilityColumn())
  {
    button->setIcon(index.data(qKSDLSegmentsModel::VisibilityIconRole).value<QIcon>());
  }
  else if (index.column() == this->Model->statusColumn())
  {
    button->setIcon(index.data(qKSDLSegmentsModel::StatusIconRole).value<QIcon>());
  }
  else if (index.column() == this->Model->colorColumn())
  {
    button->setIcon(this->colorIcon(index));
  }
}

QList<int> qKSDLSegmentsTableViewPrivate::selectedRows() const
{
  QList<int> rows;
  QItemSelectionModel* selection = this->SegmentsTable->selectionModel();
  // Walking the rows in order makes the result independent of the order in which the user clicked.
  // moveSelectedSegments depends on this top-to-bottom order.
  for (int row = 0; row < this->SortFilterModel->rowCount(); ++row)
  {
    if (selection->isRowSelected(row, QModelIndex()))
    {
      rows << row;
    }
  }
  return rows;
}

vtkKSDLSegmentationDisplayNode* qKSDLSegmentsTableViewPrivate::displayNodeForSelection(const char* function,
  const QStringList& selected)
{
  // An empty selection is an ordinary user situation and gives a warning, while a missing node,
  // display node or segmentation is logged as critical. The caller's name is passed in because
  // Q_FUNC_INFO would name this helper.
  if (selected.isEmpty())
  {
    qWarning().noquote().nospace() << function << ": No segment selected";
    return nullptr;
  }
  if (!this->SegmentationNode)
  {
    qCritical().noquote().nospace() << function << ": No current segmentation node";
    return nullptr;
  }
  vtkKSDLSegmentationDisplayNode* displayNode =
    vtkKSDLSegmentationDisplayNode::SafeDownCast(this->SegmentationNode->GetDisplayNode());
  if (!displayNode)
  {
    qCritical().noquote().nospace() << function << ": No display node for segmentation "
                                    << QString::fromUtf8(this->SegmentationNode->GetName());
    return nullptr;
  }
  if (!this->SegmentationNode->GetSegmentation())
  {
    qCritical().noquote().nospace() << function << ": No segmentation";
    return nullptr;
  }
  return displayNode;
}

void qKSDLSegmentsTableViewPrivate::moveSelectedSegments(const char* function, int step)
{
  Q_Q(qKSDLSegmentsTableView);
  const QStringList selected = q->selectedSegmentIDs();
  if (selected.isEmpty())
  {
    qWarning().noquote().nospace() << function << ": No segment selected";
    return;
  }
  if (!this->SegmentationNode)
  {
    qCritical().noquote().nospace() << function << ": No current segmentation node";
    return;
  }
  // Rows are noted once, before anything moves.
  QList<int> rows;
  for (const QString& segmentID : selected)
  {
    rows << this->SortFilterModel->indexFromSegmentID(segmentID).row();
  }
  // If one selected segment is already at the edge, the whole group stays put. With rows 0 and 2
  // selected, moving up does nothing, so the segments keep their distances from each other. The
  // list is not empty here, so the minimum exists.
  if (step < 0 && *std::min_element(rows.begin(), rows.end()) == 0)
  {
    qDebug().noquote().nospace() << function << ": Cannot move top segment up";
    return;
  }
  if (step > 0 && *std::max_element(rows.begin(), rows.end()) == this->SortFilterModel->rowCount() - 1)
  {
    qDebug().noquote().nospace() << function << ": Cannot move bottom segment down";
    return;
  }
  // The segments model follows each move at once, so every step sees the
  // order the previous one left.
  vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
  const int count = selected.size();
  for (int n = 0; n < count; ++n)
  {
    // Upward moves go from the top and downward moves from the bottom, so that selected neighbours
    // do not overtake each other. With A, B, C, D and B, C selected, moving down takes C first: A,
    // B, D, C; then B: A, D, B, C.
    const int i = step < 0 ? n : count - 1 - n;
    // The row noted at the start still points to the right neighbour. Moving B and C of A, B, C, D
    // up gives B, A, C, D first; row 1, above C, now holds A, and C takes A's place: B, C, A, D.
    const QString neighbour = q->segmentIDForRow(rows[i] + step);
    // The target is the neighbour's index in the segmentation, not its row, because segments
    // without a displayed row count there too. If A, B, C has B filtered out, moving C up goes to
    // A's index 0 and gives C, A, B.
    const int index = segmentation->GetSegmentIndex(neighbour.toStdString());
    if (index >= 0)
    {
      segmentation->SetSegmentIndex(selected[i].toStdString(), index);
    }
  }
  // Moving rows can disturb the selection. If it survived unchanged, this call returns without
  // doing anything.
  q->setSelectedSegmentIDs(selected);
}

//----------------------------------------------------------------------------
qKSDLSegmentsTableView::qKSDLSegmentsTableView(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentsTableViewPrivate(*this))
{
  Q_D(qKSDLSegmentsTableView);
  d->init();
}

qKSDLSegmentsTableView::~qKSDLSegmentsTableView() = default;

//----------------------------------------------------------------------------
void qKSDLSegmentsTableView::setSegmentationNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentsTableView);
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
  vtkKSDLSegmentationNode* previous = d->SegmentationNode;
  // Set before the model gets the node, because the model resets itself in that call and the
  // modelReset slot tests this pointer. A node of another type becomes null in the cast and clears
  // the table.
  d->SegmentationNode = segmentationNode;
  d->Model->setSegmentationNode(segmentationNode);
  this->qvtkReconnect(previous, segmentationNode, vtkSegmentation::SegmentAdded, this, SLOT(onSegmentAddedOrRemoved()));
  this->qvtkReconnect(previous, segmentationNode, vtkSegmentation::SegmentRemoved, this,
    SLOT(onSegmentAddedOrRemoved()));
  this->qvtkReconnect(previous, segmentationNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  // The connections report later changes only, so the message and the filter bar are brought up to
  // date by hand here.
  this->onSegmentAddedOrRemoved();
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentsTableView::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLSegmentsTableView);
  if (newScene == this->ksdlScene())
  {
    return;
  }
  // A node from another scene is let go while the old scene is still set, so the widget does not
  // go on showing a node that is not part of its new scene.
  if (d->SegmentationNode && d->SegmentationNode->GetScene() != newScene)
  {
    this->setSegmentationNode(nullptr);
  }
  this->Superclass::setKSDLScene(newScene);
}

vtkKSDLSegmentationNode* qKSDLSegmentsTableView::segmentationNode()
{
  Q_D(qKSDLSegmentsTableView);
  return d->SegmentationNode;
}

QTableView* qKSDLSegmentsTableView::tableWidget()
{
  Q_D(qKSDLSegmentsTableView);
  return d->SegmentsTable;
}

qKSDLSortFilterSegmentsProxyModel* qKSDLSegmentsTableView::sortFilterProxyModel() const
{
  Q_D(const qKSDLSegmentsTableView);
  if (!d->SortFilterModel)
  {
    SEGMENTS_TABLE_LOG(qCritical, ": Invalid sort filter proxy model");
  }
  return d->SortFilterModel;
}

qKSDLSegmentsModel* qKSDLSegmentsTableView::model() const
{
  Q_D(const qKSDLSegmentsTableView);
  if (!d->Model)
  {
    SEGMENTS_TABLE_LOG(qCritical, ": Invalid data model");
  }
  return d->Model;
}

//----------------------------------------------------------------------------
void qKSDLSegmentsTableView::onSegmentAddedOrRemoved()
{
  Q_D(qKSDLSegmentsTableView);
  QString message;
  if (!d->SegmentationNode)
  {
    message = tr("No node is selected");
  }
  else if (d->SegmentationNode->GetSegmentation()->GetNumberOfSegments() == 0)
  {
    message = tr("Empty segmentation");
  }
  // An empty message hides the label, so it takes up room only when there is no node or no segment
  // to show.
  d->SegmentsTableMessageLabel->setText(message);
  d->SegmentsTableMessageLabel->setVisible(!message.isEmpty());
}

void qKSDLSegmentsTableView::endProcessing() {}

//----------------------------------------------------------------------------
QStringList qKSDLSegmentsTableView::selectedSegmentIDs()
{
  Q_D(qKSDLSegmentsTableView);
  QStringList ids;
  // The IDs come in displayed order and leave out segments that the filter hides, as those have no
  // row to select.
  for (int row : d->selectedRows())
  {
    ids << d->SortFilterModel->segmentIDFromIndex(d->SortFilterModel->index(row, 0));
  }
  return ids;
}

void qKSDLSegmentsTableView::setSelectedSegmentIDs(QStringList segmentIDs)
{
  Q_D(qKSDLSegmentsTableView);
  // Clearing the selection is allowed without a node; asking for particular segments is logged as
  // an error.
  if (!d->SegmentationNode && !segmentIDs.isEmpty())
  {
    SEGMENTS_TABLE_LOG(qCritical, " failed: segmentation node is not set");
    return;
  }
  // The comparison includes the order. The same IDs in another order are selected again, which
  // ends in the same set of rows.
  if (segmentIDs == this->selectedSegmentIDs())
  {
    return;
  }
  KSDLNodeModifyBlocker blocker(d->SegmentationNode);
  bool validSelection = false;
  QItemSelectionModel* selection = d->SegmentsTable->selectionModel();
  for (const QString& segmentID : segmentIDs)
  {
    const QModelIndex index = d->SortFilterModel->indexFromSegmentID(segmentID);
    if (!index.isValid())
    {
      continue;
    }
    // The first row found replaces the old selection and the following ones add to it, so the old
    // selection is not cleared in a step of its own. IDs without a displayed row are skipped, and
    // if none is found the selection is cleared below.
    const QItemSelectionModel::SelectionFlags flags =
      (validSelection ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) | QItemSelectionModel::Rows;
    selection->select(index, flags);
    validSelection = true;
  }
  if (!validSelection)
  {
    selection->clearSelection();
  }
}

void qKSDLSegmentsTableView::clearSelection()
{
  Q_D(qKSDLSegmentsTableView);
  d->SegmentsTable->clearSelection();
}

void qKSDLSegmentsTableView::onSegmentSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
  Q_D(qKSDLSegmentsTableView);
  if (d->JumpToSelectedSegmentEnabled)
  {
    this->jumpSlices();
  }
  // The selection model is a separate object, so blocking the table's signals does not silence it
  // and this slot still runs. The explicit test keeps the selection lost in a model reset from
  // being announced.
  if (!d->SegmentsTable->signalsBlocked())
  {
    emit selectionChanged(selected, deselected);
  }
}

void qKSDLSegmentsTableView::modelAboutToBeReset()
{
  Q_D(qKSDLSegmentsTableView);
  // The selection has to be read now, while the rows still exist. The previous blocking state is
  // kept so that a block set by other code survives the reset.
  d->WasBlockingTableSignals = d->SegmentsTable->blockSignals(true);
  d->SelectedSegmentIDsBeforeReset = this->selectedSegmentIDs();
}

void qKSDLSegmentsTableView::modelReset()
{
  Q_D(qKSDLSegmentsTableView);
  // Signals come back before the selection is restored, so listeners hear about the restored
  // selection.
  d->SegmentsTable->blockSignals(d->WasBlockingTableSignals);
  // Without a node, a non-empty list would make setSelectedSegmentIDs log an error; this happens
  // when the node has just been set to null. After a change to another node, IDs that it does not
  // contain are skipped there.
  if (d->SegmentationNode || d->SelectedSegmentIDsBeforeReset.isEmpty())
  {
    this->setSelectedSegmentIDs(d->SelectedSegmentIDsBeforeReset);
  }
  d->SelectedSegmentIDsBeforeReset.clear();
  // The reset made the indexes that the old buttons were attached to invalid, so each displayed
  // row needs new ones.
  d->setupAllRowButtons();
}

//----------------------------------------------------------------------------
QString qKSDLSegmentsTableView::terminologyTooltipForSegment(vtkSegment* segment)
{
  return qKSDLSegmentsModel::terminologyTooltipForSegment(segment);
}

void qKSDLSegmentsTableView::setHideSegments(const QStringList& segmentIDs)
{
  Q_D(qKSDLSegmentsTableView);
  d->SortFilterModel->setHideSegments(segmentIDs);
}

QStringList qKSDLSegmentsTableView::hideSegments() const
{
  Q_D(const qKSDLSegmentsTableView);
  return d->SortFilterModel->hideSegments();
}

QStringList qKSDLSegmentsTableView::displayedSegmentIDs() const
{
  Q_D(const qKSDLSegmentsTableView);
  QStringList ids;
  for (int row = 0; row < d->SortFilterModel->rowCount(); ++row)
  {
    ids << d->SortFilterModel->segmentIDFromIndex(d->SortFilterModel->index(row, 0));
  }
  return ids;
}

bool qKSDLSegmentsTableView::statusShown(int status) const
{
  Q_D(const qKSDLSegmentsTableView);
  if (status < 0 || status > 3 || !d->ShowStatusButtons[status])
  {
    return false;
  }
  return d->ShowStatusButtons[status]->isChecked();
}

void qKSDLSegmentsTableView::setStatusShown(int status, bool shown)
{
  Q_D(qKSDLSegmentsTableView);
  if (status < 0 || status > 3 || !d->ShowStatusButtons[status])
  {
    return;
  }
  d->ShowStatusButtons[status]->setChecked(shown);
}

int qKSDLSegmentsTableView::rowForSegmentID(QString segmentID) const
{
  Q_D(const qKSDLSegmentsTableView);
  const QModelIndex index = d->SortFilterModel->indexFromSegmentID(segmentID, 0);
  // The row is a displayed one and changes with filter and order; -1 stands for a segment that is
  // unknown or has no displayed row.
  return index.isValid() ? index.row() : -1;
}

QString qKSDLSegmentsTableView::segmentIDForRow(int row) const
{
  Q_D(const qKSDLSegmentsTableView);
  return d->SortFilterModel->segmentIDFromIndex(d->SortFilterModel->index(row, 0));
}

//----------------------------------------------------------------------------
int qKSDLSegmentsTableView::selectionMode()
{
  Q_D(qKSDLSegmentsTableView);
  return d->SegmentsTable->selectionMode();
}

void qKSDLSegmentsTableView::setSelectionMode(int mode)
{
  Q_D(qKSDLSegmentsTableView);
  d->SegmentsTable->setSelectionMode(static_cast<QAbstractItemView::SelectionMode>(mode));
}

bool qKSDLSegmentsTableView::headerVisible()
{
  Q_D(qKSDLSegmentsTableView);
  return d->SegmentsTable->horizontalHeader()->isVisible();
}

void qKSDLSegmentsTableView::setHeaderVisible(bool visible)
{
  Q_D(qKSDLSegmentsTableView);
  d->SegmentsTable->horizontalHeader()->setVisible(visible);
}

bool qKSDLSegmentsTableView::visibilityColumnVisible()
{
  Q_D(qKSDLSegmentsTableView);
  return !d->SegmentsTable->isColumnHidden(d->Model->visibilityColumn());
}

void qKSDLSegmentsTableView::setVisibilityColumnVisible(bool visible)
{
  Q_D(qKSDLSegmentsTableView);
  d->SegmentsTable->setColumnHidden(d->Model->visibilityColumn(), !visible);
}

bool qKSDLSegmentsTableView::colorColumnVisible()
{
  Q_D(qKSDLSegmentsTableView);
  return !d->SegmentsTable->isColumnHidden(d->Model->colorColumn());
}

void qKSDLSegmentsTableView::setColorColumnVisible(bool visible)
{
  Q_D(qKSDLSegmentsTableView);
  d->SegmentsTable->setColumnHidden(d->Model->colorColumn(), !visible);
}

bool qKSDLSegmentsTableView::opacityColumnVisible()
{
  Q_D(qKSDLSegmentsTableView);
  return !d->SegmentsTable->isColumnHidden(d->Model->opacityColumn());
}

void qKSDLSegmentsTableView::setOpacityColumnVisible(bool visible)
{
  Q_D(qKSDLSegmentsTableView);
  d->SegmentsTable->setColumnHidden(d->Model->opacityColumn(), !visible);
}

bool qKSDLSegmentsTableView::statusColumnVisible()
{
  Q_D(qKSDLSegmentsTableView);
  return !d->SegmentsTable->isColumnHidden(d->Model->statusColumn());
}

void qKSDLSegmentsTableView::setStatusColumnVisible(bool visible)
{
  Q_D(qKSDLSegmentsTableView);
  d->SegmentsTable->setColumnHidden(d->Model->statusColumn(), !visible);
}

bool qKSDLSegmentsTableView::layerColumnVisible()
{
  Q_D(qKSDLSegmentsTableView);
  return !d->SegmentsTable->isColumnHidden(d->Model->layerColumn());
}

void qKSDLSegmentsTableView::setLayerColumnVisible(bool visible)
{
  Q_D(qKSDLSegmentsTableView);
  d->SegmentsTable->setColumnHidden(d->Model->layerColumn(), !visible);
}

bool qKSDLSegmentsTableView::readOnly()
{
  Q_D(qKSDLSegmentsTableView);
  // There is no separate read-only flag: the edit triggers are the state.
  // onSegmentsTableDoubleClicked asks here as well, so name, colour and terminology follow the
  // same setting.
  return d->SegmentsTable->editTriggers() == QAbstractItemView::NoEditTriggers;
}

void qKSDLSegmentsTableView::setReadOnly(bool readOnly)
{
  Q_D(qKSDLSegmentsTableView);
  d->SegmentsTable->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers : QAbstractItemView::EditKeyPressed);
}

bool qKSDLSegmentsTableView::filterBarVisible()
{
  Q_D(qKSDLSegmentsTableView);
  // Tells whether the bar would be visible if this widget were shown, so the answer is right even
  // while the window is hidden.
  return d->FilterBar->isVisibleTo(this);
}

void qKSDLSegmentsTableView::setFilterBarVisible(bool visible)
{
  Q_D(qKSDLSegmentsTableView);
  // The bar and the filtering are switched together, so hiding the bar does not leave rows
  // filtered out by settings the user cannot see. updateKSDLFromFilterParameters later stores the
  // flag in the node.
  d->FilterBar->setVisible(visible);
  d->FilterBarVisible = visible;
  d->SortFilterModel->setFilterEnabled(visible);
}

QString qKSDLSegmentsTableView::textFilter()
{
  Q_D(qKSDLSegmentsTableView);
  return d->SortFilterModel->textFilter();
}

void qKSDLSegmentsTableView::setTextFilter(QString textFilter)
{
  Q_D(qKSDLSegmentsTableView);
  d->SortFilterModel->setTextFilter(textFilter);
}

bool qKSDLSegmentsTableView::jumpToSelectedSegmentEnabled() const
{
  Q_D(const qKSDLSegmentsTableView);
  return d->JumpToSelectedSegmentEnabled;
}

void qKSDLSegmentsTableView::setJumpToSelectedSegmentEnabled(bool enable)
{
  Q_D(qKSDLSegmentsTableView);
  d->JumpToSelectedSegmentEnabled = enable;
}

int qKSDLSegmentsTableView::segmentCount() const
{
  Q_D(const qKSDLSegmentsTableView);
  // Counts the rows of the source model, including those the filter leaves out;
  // displayedSegmentIDs gives the ones on show.
  return d->Model->rowCount();
}

QString qKSDLSegmentsTableView::useTerminologySelectorSettingsKey() const
{
  Q_D(const qKSDLSegmentsTableView);
  return d->UseTerminologySelectorSettingsKey;
}

void qKSDLSegmentsTableView::setUseTerminologySelectorSettingsKey(QString key)
{
  Q_D(qKSDLSegmentsTableView);
  d->UseTerminologySelectorSettingsKey = key;
}

bool qKSDLSegmentsTableView::useTerminologySelector() const
{
  Q_D(const qKSDLSegmentsTableView);
  // The member counts only while no settings key is set. With a key, a value not stored yet is
  // read as true, so the selector is in use by default.
  if (d->UseTerminologySelectorSettingsKey.isEmpty())
  {
    return d->UseTerminologySelector;
  }
  SegmentationWidgetsUserSettings settings;
  return settings->value(d->UseTerminologySelectorSettingsKey, true).toBool();
}

void qKSDLSegmentsTableView::setUseTerminologySelector(bool use)
{
  Q_D(qKSDLSegmentsTableView);
  // The member is updated even when a key is set, so it holds the latest choice should the key be
  // emptied later.
  d->UseTerminologySelector = use;
  if (!d->UseTerminologySelectorSettingsKey.isEmpty())
  {
    SegmentationWidgetsUserSettings settings;
    settings->setValue(d->UseTerminologySelectorSettingsKey, use);
  }
}

void qKSDLSegmentsTableView::onUseTerminologyActionToggled(bool useTerminologySelector)
{
  Q_D(qKSDLSegmentsTableView);
  if (!d->UseTerminologySelectorSettingsKey.isEmpty())
  {
    SegmentationWidgetsUserSettings settings;
    settings->setValue(d->UseTerminologySelectorSettingsKey, useTerminologySelector);
  }
}

bool qKSDLSegmentsTableView::terminologySelectorOptionVisible() const
{
  Q_D(const qKSDLSegmentsTableView);
  return d->TerminologySelectorOptionVisible;
}

void qKSDLSegmentsTableView::setTerminologySelectorOptionVisible(bool visible)
{
  Q_D(qKSDLSegmentsTableView);
  d->TerminologySelectorOptionVisible = visible;
}

bool qKSDLSegmentsTableView::terminologySelectorAutoDisable() const
{
  Q_D(const qKSDLSegmentsTableView);
  return d->TerminologySelectorAutoDisable;
}

void qKSDLSegmentsTableView::setTerminologySelectorAutoDisable(bool autoDisable)
{
  Q_D(qKSDLSegmentsTableView);
  d->TerminologySelectorAutoDisable = autoDisable;
}

bool qKSDLSegmentsTableView::userSetCustomNameOrColor()
{
  Q_D(qKSDLSegmentsTableView);
  // Nothing is counted once the user has settled the question or while the selector is off, and
  // the false result tells the caller so.
  if (!d->TerminologySelectorAutoDisable || !this->useTerminologySelector())
  {
    return false;
  }
  // The old value is compared and then raised, so calls see 0, 1, 2, 3, 4 and the fifth one asks.
  // Either definite answer switches the counting off; otherwise the counter returns to 0 and the
  // question comes again after five more calls.
  if (d->UserSetCustomNameOrColorCount++ == 4)
  {
    QMessageBox* box = new QMessageBox(QMessageBox::Warning, tr("Stop using terminologies?"),
      tr("You frequently enter custom name or color. How do you prefer setting name and color next time?"),
      QMessageBox::NoButton, this);
    QPushButton* directButton = box->addButton(tr("Switch to direct editing"), QMessageBox::AcceptRole);
    QPushButton* keepButton = box->addButton(tr("Keep using terminology selector"), QMessageBox::RejectRole);
    box->addButton(tr("Ask me later"), QMessageBox::DestructiveRole);
    box->setModal(true);
    box->exec();
    if (box->clickedButton() == directButton)
    {
      this->setUseTerminologySelector(false);
      d->TerminologySelectorAutoDisable = false;
    }
    else if (box->clickedButton() == keepButton)
    {
      d->TerminologySelectorAutoDisable = false;
    }
    else
    {
      d->UserSetCustomNameOrColorCount = 0;
    }
    box->deleteLater();
  }
  return true;
}

//----------------------------------------------------------------------------
void qKSDLSegmentsTableView::onSegmentsTableDoubleClicked(const QModelIndex& modelIndex)
{
  Q_D(qKSDLSegmentsTableView);
  // The index belongs to the proxy, while the item is fetched from the source model by ID. The
  // colour button calls this slot too, so a single click there takes the same path as a double
  // click on the cell.
  const QString segmentID = d->SortFilterModel->segmentIDFromIndex(modelIndex);
  QStandardItem* item = d->Model->itemFromSegmentID(segmentID);
  if (!d->SegmentationNode || !item || !(d->SortFilterModel->flags(modelIndex) & Qt::ItemIsSelectable))
  {
    return;
  }
  // Visibility and status have buttons of their own, and opacity is edited with the edit key.
  if (modelIndex.column() != d->Model->colorColumn() && modelIndex.column() != d->Model->nameColumn())
  {
    return;
  }
  // A read-only table edits nothing: neither the name in place nor name,
  // colour and terminology through their dialogs.
  if (this->readOnly())
  {
    return;
  }
  vtkSegment* segment = d->SegmentationNode->GetSegmentation()->GetSegment(segmentID.toStdString());
  if (!segment)
  {
    return;
  }

  if (this->useTerminologySelector())
  {
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    vtkTarnelTerminologiesModuleLogic* terminologiesLogic =
      app ? vtkTarnelTerminologiesModuleLogic::SafeDownCast(app->moduleLogic("Terminologies")) : nullptr;
    if (!terminologiesLogic)
    {
      SEGMENTS_TABLE_LOG(qCritical, ": Terminologies logic is not found");
      return;
    }
    vtkNew<vtkTarnelTerminologyEntry> entry;
    const std::string terminology = segment->GetTerminology();
    // A segment without terminology opens the dialog with a newly created entry.
    if (!terminology.empty())
    {
      vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(terminology, entry);
    }
    const QModelIndex nameIndex = modelIndex.sibling(modelIndex.row(), d->Model->nameColumn());
    const QString name = nameIndex.data(qKSDLSegmentsModel::NameRole).toString();
    const bool nameAutoGenerated = nameIndex.data(qKSDLSegmentsModel::NameAutoGeneratedRole).toBool();
    const QColor color = nameIndex.data(qKSDLSegmentsModel::ColorRole).value<QColor>();
    const bool colorAutoGenerated = nameIndex.data(qKSDLSegmentsModel::ColorAutoGeneratedRole).toBool();
    const QColor generatedColor = nameIndex.data(Qt::UserRole + 13).value<QColor>();
    qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle bundle(entry, name, nameAutoGenerated, color,
      colorAutoGenerated, generatedColor);
    QPointer<qKSDLSegmentsTableView> guard(this);
    if (!qTarnelTerminologySelectorDialog::getTerminology(bundle, d->SegmentsTable))
    {
      return;
    }
    // The dialog ran an event loop: the segment may be gone.
    segment = (guard && d->SegmentationNode)
                ? d->SegmentationNode->GetSegmentation()->GetSegment(segmentID.toStdString())
                : nullptr;
    if (!segment)
    {
      return;
    }
    KSDLNodeModifyBlocker blocker(d->SegmentationNode);
    segment->SetName(bundle.Name.toUtf8().constData());
    segment->SetNameAutoGenerated(bundle.NameAutoGenerated);
    segment->SetColor(bundle.Color.redF(), bundle.Color.greenF(), bundle.Color.blueF());
    segment->SetColorAutoGenerated(bundle.ColorAutoGenerated);
    segment->SetTerminology(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(bundle.GetTerminologyEntry()));
    // Counts the step away from generated values: both were generated before and at least one no
    // longer is. Editing a segment that already had a custom name or colour does not count again.
    if (nameAutoGenerated && colorAutoGenerated && !(bundle.NameAutoGenerated && bundle.ColorAutoGenerated))
    {
      const std::string contextName = bundle.GetTerminologyEntry()->GetTerminologyContextName();
      // An entry that names a terminology context which is not loaded is left out of the count,
      // since the selector could not offer that context's own names and colours.
      if (contextName.empty() || terminologiesLogic->IsTerminologyContextLoaded(contextName))
      {
        this->userSetCustomNameOrColor();
      }
    }
    return;
  }

  if (modelIndex.column() == d->Model->colorColumn())
  {
    const QColor current = modelIndex.data(qKSDLSegmentsModel::ColorRole).value<QColor>();
    QPointer<qKSDLSegmentsTableView> guard(this);
    const QColor chosen = ctkColorDialog::getColor(current, d->SegmentsTable, tr("Choose new segment color"));
    // An invalid colour means the dialog was cancelled. The guard has to be tested before the
    // node, because the private object goes away with the view, which may have been destroyed
    // while the dialog was open.
    if (!chosen.isValid() || !guard || !d->SegmentationNode)
    {
      return;
    }
    // Looked up again, as the segment found before the dialog may have been removed meanwhile.
    segment = d->SegmentationNode->GetSegmentation()->GetSegment(segmentID.toStdString());
    if (segment)
    {
      segment->SetColor(chosen.redF(), chosen.greenF(), chosen.blueF());
    }
  }
  else
  {
    // Opens the editor whatever the edit triggers say, which is why the read-only test above has
    // to come first.
    d->SegmentsTable->edit(modelIndex);
  }
}

//----------------------------------------------------------------------------
void qKSDLSegmentsTableView::onShowStatusButtonClicked()
{
  Q_D(qKSDLSegmentsTableView);
  // Depends on sender(), so this slot is of use only when triggered by one of the status buttons.
  // clicked arrives after the check state has flipped, so isChecked() is already the new state.
  QPushButton* button = qobject_cast<QPushButton*>(this->sender());
  if (!button)
  {
    return;
  }
  d->SortFilterModel->setShowStatus(button->property("Status").toInt(), button->isChecked());
}

void qKSDLSegmentsTableView::onSegmentsFilterModified()
{
  Q_D(qKSDLSegmentsTableView);
  const QString textFilter = d->SortFilterModel->textFilter();
  // Replacing the text moves the cursor to the end, so it is left alone when it already matches,
  // as it does while the user is typing in the box.
  if (d->FilterLineEdit->text() != textFilter)
  {
    d->FilterLineEdit->setText(textFilter);
  }
  for (int status = 0; status < 4; ++status)
  {
    d->ShowStatusButtons[status]->setChecked(d->SortFilterModel->showStatus(status));
  }
  // Changes that come from the node itself need no write back. For user changes, start() begins
  // the waiting time anew.
  if (d->SegmentationNode && !d->IsUpdatingWidgetFromKSDL)
  {
    d->FilterParameterChangedTimer.start();
  }
}

void qKSDLSegmentsTableView::updateKSDLFromFilterParameters()
{
  Q_D(qKSDLSegmentsTableView);
  // The node can be set to null between the last filter change and the timeout, so it is tested
  // here although the timer starts only with a node.
  if (!d->SegmentationNode)
  {
    SEGMENTS_TABLE_LOG(qCritical, "Invalid segmentation node");
    return;
  }
  SegmentListFilterParameters parameters;
  // The text and status filters are packed into one string by serializeStatusFilter;
  // updateWidgetFromKSDL unpacks them in the same form.
  parameters.TextFilter = d->SortFilterModel->textFilter();
  for (int status = 0; status < 4; ++status)
  {
    parameters.ShowStatus[status] = d->SortFilterModel->showStatus(status);
  }
  KSDLNodeModifyBlocker blocker(d->SegmentationNode);
  d->SegmentationNode->SetSegmentListFilterEnabled(d->FilterBarVisible);
  d->SegmentationNode->SetSegmentListFilterOptions(parameters.serializeStatusFilter().toUtf8().constData());
}

void qKSDLSegmentsTableView::updateWidgetFromKSDL()
{
  Q_D(qKSDLSegmentsTableView);
  // Without a node the bar and filters stay as they are, since there is nothing to load.
  if (!d->SegmentationNode)
  {
    return;
  }
  const bool wasUpdating = d->IsUpdatingWidgetFromKSDL;
  // The proxy setters below can report filterModified; the flag keeps those reports from starting
  // the timer and writing the values just read. The earlier value is restored at the end, so
  // nested calls do not clear the flag too soon.
  d->IsUpdatingWidgetFromKSDL = true;
  const bool filterEnabled = d->SegmentationNode->GetSegmentListFilterEnabled();
  d->FilterBar->setVisible(filterEnabled);
  d->FilterBarVisible = filterEnabled;
  d->SortFilterModel->setFilterEnabled(filterEnabled);
  SegmentListFilterParameters parameters;
  parameters.deserializeStatusFilter(QString::fromUtf8(d->SegmentationNode->GetSegmentListFilterOptions().c_str()));
  d->SortFilterModel->setTextFilter(parameters.TextFilter);
  for (int status = 0; status < 4; ++status)
  {
    d->SortFilterModel->setShowStatus(status, parameters.ShowStatus[status]);
  }
  d->IsUpdatingWidgetFromKSDL = wasUpdating;
}

//----------------------------------------------------------------------------
void qKSDLSegmentsTableView::jumpSlices()
{
  Q_D(qKSDLSegmentsTableView);
  const QStringList selected = this->selectedSegmentIDs();
  if (selected.isEmpty() || !d->SegmentationNode)
  {
    return;
  }
  // With several segments selected, the slices go to the first in displayed order, not to a common
  // centre.
  const double* center = d->SegmentationNode->GetSegmentCenterRAS(selected.first().toStdString());
  if (!center)
  {
    return;
  }
  // The returned pointer refers to storage that this method does not own, so the coordinates are
  // copied before the slice views are moved.
  const double point[3] = { center[0], center[1], center[2] };
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  if (!layoutManager)
  {
    return;
  }
  vtkTarnelApplicationLogic* appLogic = app->applicationLogic();
  for (const QString& viewName : layoutManager->sliceViewNames())
  {
    qKSDLSliceWidget* sliceWidget = layoutManager->sliceWidget(viewName);
    vtkKSDLSliceNode* sliceNode = sliceWidget ? sliceWidget->ksdlSliceNode() : nullptr;
    if (!sliceNode || !sliceNode->GetID())
    {
      continue;
    }
    // One display node that can be shown in the slice view is enough: the slice is moved once and
    // the loop ends. Views in which the segmentation is not displayable keep their position.
    for (int i = 0; i < d->SegmentationNode->GetNumberOfDisplayNodes(); ++i)
    {
      vtkKSDLDisplayNode* displayNode = d->SegmentationNode->GetNthDisplayNode(i);
      if (!displayNode || !displayNode->IsDisplayableInView(sliceNode->GetID()))
      {
        continue;
      }
      sliceNode->JumpSliceByCentering(point[0], point[1], point[2]);
      vtkKSDLSliceLogic* sliceLogic = appLogic ? appLogic->GetSliceLogic(sliceNode) : nullptr;
      if (sliceLogic)
      {
        // Has to follow the jump, as it adjusts the offset the jump has set so that the slice
        // falls on the volume's grid.
        sliceLogic->SnapSliceOffsetToIJK();
      }
      break;
    }
  }
}

//----------------------------------------------------------------------------
bool qKSDLSegmentsTableView::eventFilter(QObject* target, QEvent* event)
{
  Q_D(qKSDLSegmentsTableView);
  if (target == d->SegmentsTable && event->type() == QEvent::KeyPress && d->SegmentsTable->model())
  {
    QKeyEvent* keyEvent = static_cast<QKeyEvent*>(event);
    const QModelIndex current = d->SegmentsTable->currentIndex();
    QAbstractItemModel* tableModel = d->SegmentsTable->model();
    const int row = current.row();
    const int column = current.column();
    // Arrow keys that would leave the table are swallowed here, before the table sees them: with 3
    // rows, Down on row 2 does nothing. Without a current cell, row and column are -1, so in a
    // table with no rows Down is swallowed as well.
    if ((keyEvent->key() == Qt::Key_Right && column == tableModel->columnCount() - 1) ||
        (keyEvent->key() == Qt::Key_Left && column == 0) || (keyEvent->key() == Qt::Key_Up && row == 0) ||
        (keyEvent->key() == Qt::Key_Down && row == tableModel->rowCount() - 1))
    {
      return true;
    }
  }
  return this->Superclass::eventFilter(target, event);
}

//----------------------------------------------------------------------------
void qKSDLSegmentsTableView::contextMenuEvent(QContextMenuEvent* event)
{
  Q_D(qKSDLSegmentsTableView);
  // popup() returns at once, so the menu cannot live on the stack; it deletes itself when it
  // closes.
  QMenu* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool hasSelection = !this->selectedSegmentIDs().isEmpty();
  if (hasSelection)
  {
    menu->addAction(tr("Toggle selected segments visibility"), this, SLOT(toggleSelectedSegmentsVisibility()));
    menu->addAction(tr("Show only selected segments"), this, SLOT(showOnlySelectedSegments()));
    menu->addSeparator();
    menu->addAction(tr("Jump slices"), this, SLOT(jumpSlices()));
    menu->addSeparator();
    menu->addAction(tr("Move selected segments up"), this, SLOT(moveSelectedSegmentsUp()));
    menu->addAction(tr("Move selected segments down"), this, SLOT(moveSelectedSegmentsDown()));
  }
  menu->addSeparator();

  QAction* filterBarAction = menu->addAction(tr("Show filter bar"));
  filterBarAction->setCheckable(true);
  filterBarAction->setChecked(this->filterBarVisible());
  // triggered comes from user action and not from setChecked, so setting the initial check mark
  // does not call the slot.
  connect(filterBarAction, SIGNAL(triggered(bool)), this, SLOT(setFilterBarVisible(bool)));

  QAction* layerColumnAction = menu->addAction(tr("Show layer column"));
  layerColumnAction->setCheckable(true);
  layerColumnAction->setChecked(this->layerColumnVisible());
  connect(layerColumnAction, SIGNAL(triggered(bool)), this, SLOT(setLayerColumnVisible(bool)));

  if (hasSelection)
  {
    menu->addSeparator();
    for (int status = 0; status < 4; ++status)
    {
      const char* name = vtkTarnelSegmentationsModuleLogic::GetSegmentStatusAsHumanReadableString(status);
      QAction* statusAction = menu->addAction(d->StatusIcons[status], name ? tr(name) : QString());
      // The four actions share one slot without arguments; setSelectedSegmentsStatus finds the
      // status in this property through sender().
      statusAction->setProperty("Status", status);
      connect(statusAction, SIGNAL(triggered()), this, SLOT(setSelectedSegmentsStatus()));
    }
    menu->addSeparator();
    menu->addAction(tr("Clear selected segments"), this, SLOT(clearSelectedSegments()));
  }

  if (d->TerminologySelectorOptionVisible)
  {
    menu->addSeparator();
    QAction* terminologyAction = menu->addAction(tr("Use standard terminology for name and color selection"));
    terminologyAction->setCheckable(true);
    // Shows the choice in use (the selector is used while nothing is stored).
    terminologyAction->setChecked(this->useTerminologySelector());
    // Connected after the check mark is set: toggled is also sent by setChecked, and would
    // otherwise store the setting whenever the menu opens with the option checked.
    connect(terminologyAction, SIGNAL(toggled(bool)), this, SLOT(onUseTerminologyActionToggled(bool)));
  }

  menu->popup(event->globalPos());
}

//----------------------------------------------------------------------------
void qKSDLSegmentsTableView::setSelectedSegmentsStatus(int status)
{
  Q_D(qKSDLSegmentsTableView);
  // -1 stands for a call from a menu action, whose property then gives the status. A direct call
  // with -1 has no such sender and changes nothing.
  if (status == -1)
  {
    QAction* action = qobject_cast<QAction*>(this->sender());
    if (!action)
    {
      return;
    }
    status = action->property("Status").toInt();
  }
  if (!d->SegmentationNode)
  {
    SEGMENTS_TABLE_LOG(qCritical, "Invalid segmentation node");
    return;
  }
  vtkSegmentation* segmentation = d->SegmentationNode->GetSegmentation();
  if (!segmentation)
  {
    SEGMENTS_TABLE_LOG(qCritical, "Invalid segmentation");
    return;
  }
  // Taken before anything changes, because a new status can make the filter drop a row and with it
  // part of the selection.
  const QStringList selected = this->selectedSegmentIDs();
  KSDLNodeModifyBlocker blocker(d->SegmentationNode);
  for (const QString& segmentID : selected)
  {
    vtkSegment* segment = segmentation->GetSegment(segmentID.toStdString());
    if (segment)
    {
      vtkTarnelSegmentationsModuleLogic::SetSegmentStatus(segment, status);
    }
  }
}

void qKSDLSegmentsTableView::clearSelectedSegments()
{
  Q_D(qKSDLSegmentsTableView);
  if (!d->SegmentationNode)
  {
    SEGMENTS_TABLE_LOG(qCritical, "Invalid segmentation node");
    return;
  }
  if (!d->SegmentationNode->GetSegmentation())
  {
    SEGMENTS_TABLE_LOG(qCritical, "Invalid segmentation");
    return;
  }
  // Read before the question is asked, so what gets cleared is the selection the user saw when
  // choosing the command, even if it changes while the box is open.
  const QStringList selected = this->selectedSegmentIDs();
  QMessageBox box;
  box.setObjectName("ClearSelectedSegmentsMessageBox");
  box.setText(tr("Are you sure you want to clear the contents of the selected segments?"));
  QPushButton* clearButton = box.addButton(tr("Clear"), QMessageBox::AcceptRole);
  QPushButton* cancelButton = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
  // Enter and Escape both lead to Cancel, so clearing takes a deliberate choice of the other
  // button.
  box.setDefaultButton(cancelButton);
  box.setEscapeButton(cancelButton);
  QPointer<qKSDLSegmentsTableView> guard(this);
  box.exec();
  // The node is looked at again because the box runs an event loop in which the view or the node
  // may go away.
  if (box.clickedButton() != clearButton || !guard || !d->SegmentationNode)
  {
    return;
  }
  for (const QString& segmentID : selected)
  {
    vtkTarnelSegmentationsModuleLogic::ClearSegment(d->SegmentationNode, segmentID.toStdString());
  }
}

void qKSDLSegmentsTableView::showOnlySelectedSegments()
{
  Q_D(qKSDLSegmentsTableView);
  const QStringList selected = this->selectedSegmentIDs();
  vtkKSDLSegmentationDisplayNode* displayNode = d->displayNodeForSelection(Q_FUNC_INFO, selected);
  if (!displayNode)
  {
    return;
  }
  const QStringList hidden = d->SortFilterModel->hideSegments();
  KSDLNodeModifyBlocker blocker(displayNode);
  std::vector<std::string> segmentIDs;
  // The IDs come from the segmentation and not from the table, so segments that the filter bar
  // leaves out are switched off as well. Those on the proxy's hide list are skipped below and keep
  // their visibility.
  d->SegmentationNode->GetSegmentation()->GetSegmentIDs(segmentIDs);
  for (const std::string& id : segmentIDs)
  {
    const QString segmentID = QString::fromStdString(id);
    if (hidden.contains(segmentID))
    {
      continue;
    }
    displayNode->SetSegmentVisibility(id, selected.contains(segmentID));
  }
}

void qKSDLSegmentsTableView::toggleSelectedSegmentsVisibility()
{
  Q_D(qKSDLSegmentsTableView);
  const QStringList selected = this->selectedSegmentIDs();
  vtkKSDLSegmentationDisplayNode* displayNode = d->displayNodeForSelection(Q_FUNC_INFO, selected);
  if (!displayNode)
  {
    return;
  }
  KSDLNodeModifyBlocker blocker(displayNode);
  for (const QString& segmentID : selected)
  {
    const std::string id = segmentID.toStdString();
    // Each segment is inverted on its own: if A is visible and B hidden, A becomes hidden and B
    // visible.
    displayNode->SetSegmentVisibility(id, !displayNode->GetSegmentVisibility(id));
  }
}

void qKSDLSegmentsTableView::moveSelectedSegmentsUp()
{
  Q_D(qKSDLSegmentsTableView);
  d->moveSelectedSegments(Q_FUNC_INFO, -1);
}

void qKSDLSegmentsTableView::moveSelectedSegmentsDown()
{
  Q_D(qKSDLSegmentsTableView);
  d->moveSelectedSegments(Q_FUNC_INFO, +1);
}

//----------------------------------------------------------------------------
void qKSDLSegmentsTableView::setSegmentVisibility(QString segmentID, int visible, int visible3D, int visible2DFill,
  int visible2DOutline)
{
  Q_D(qKSDLSegmentsTableView);
  if (!d->SegmentationNode)
  {
    SEGMENTS_TABLE_LOG(qCritical, " failed: segmentation node is not set");
    return;
  }
  vtkKSDLSegmentationDisplayNode* displayNode =
    vtkKSDLSegmentationDisplayNode::SafeDownCast(d->SegmentationNode->GetDisplayNode());
  if (!displayNode)
  {
    SEGMENTS_TABLE_LOG(qCritical, ": No display node for segmentation!");
    return;
  }
  vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties properties;
  const std::string id = segmentID.toStdString();
  // The current properties are loaded first, so settings not named in the call are written back
  // unchanged.
  displayNode->GetSegmentDisplayProperties(id, properties);
  // 0 and 1 are the values that set something; any other, by convention -1, leaves that setting as
  // it is.
  auto isFlag = [](int value) { return value == 0 || value == 1; };
  if (isFlag(visible))
  {
    properties.Visible = visible == 1;
    // Switching a segment on while all modes are off would still show nothing, so all three are
    // turned on. Explicit modes are applied afterwards and win: starting with all off, the values
    // 1, 0, -1, -1 give fill and outline without 3D.
    if (visible == 1 && !properties.Visible3D && !properties.Visible2DFill && !properties.Visible2DOutline)
    {
      properties.Visible3D = true;
      properties.Visible2DFill = true;
      properties.Visible2DOutline = true;
    }
  }
  if (isFlag(visible3D))
  {
    properties.Visible3D = visible3D == 1;
  }
  if (isFlag(visible2DFill))
  {
    properties.Visible2DFill = visible2DFill == 1;
  }
  if (isFlag(visible2DOutline))
  {
    properties.Visible2DOutline = visible2DOutline == 1;
  }
  // A call that sets nothing ends without writing to the display node.
  if (!isFlag(visible) && !isFlag(visible3D) && !isFlag(visible2DFill) && !isFlag(visible2DOutline))
  {
    return;
  }
  displayNode->SetSegmentDisplayProperties(id, properties);
}

void qKSDLSegmentsTableView::setSegmentVisibility(QObject* sender, int visible, int visible3D, int visible2DFill,
  int visible2DOutline)
{
  Q_D(qKSDLSegmentsTableView);
  if (!d->SegmentationNode)
  {
    SEGMENTS_TABLE_LOG(qCritical, " failed: segmentation node is not set");
    return;
  }
  if (!sender)
  {
    return;
  }
  // The sender has to carry the segment ID in its "ID" property; without it the ID passed on is
  // empty.
  this->setSegmentVisibility(sender->property("ID").toString(), visible, visible3D, visible2DFill, visible2DOutline);
}

void qKSDLSegmentsTableView::onVisibility3DActionToggled(bool visible)
{
  // This slot and the two below act on one display mode each and pass -1 for the rest. They need a
  // QAction as sender, since the segment ID is read from it, and a direct call does nothing.
  QAction* action = qobject_cast<QAction*>(this->sender());
  if (action)
  {
    this->setSegmentVisibility(action, -1, visible ? 1 : 0, -1, -1);
  }
}

void qKSDLSegmentsTableView::onVisibility2DFillActionToggled(bool visible)
{
  QAction* action = qobject_cast<QAction*>(this->sender());
  if (action)
  {
    this->setSegmentVisibility(action, -1, -1, visible ? 1 : 0, -1);
  }
}

void qKSDLSegmentsTableView::onVisibility2DOutlineActionToggled(bool visible)
{
  QAction* action = qobject_cast<QAction*>(this->sender());
  if (action)
  {
    this->setSegmentVisibility(action, -1, -1, -1, visible ? 1 : 0);
  }
}
