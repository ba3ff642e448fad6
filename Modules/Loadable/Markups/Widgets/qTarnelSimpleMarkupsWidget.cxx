/*
 * Lets a user pick a point list and edit its control points in a table. A selection runs from the
 * combo box through onMarkupsNodeChanged() to setCurrentNode(), which moves the node observers,
 * hands the node to the place widget and refreshes the table. Edits and clicks in the table are
 * written to the node, and updateWidget() then copies the node's values back into the cells, so
 * the node holds the data and the table only shows it. The handlers work on the node selected in
 * the combo box, while CurrentMarkupsNode records which node is being observed.
 */
#include "qTarnelSimpleMarkupsWidget.h"

#include "qTarnelMarkupsPlaceWidget.h"

#include <vtkTarnelMarkupsLogic.h>

#include <qKSDLNodeComboBox.h>

#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLScene.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPixmap>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// The header's extern declarations, seen first through the include, give these constants external
// linkage; a plain const at namespace scope would be local to this file.
const int CONTROL_POINT_LABEL_COLUMN = 0;
// X, Y and Z must stay consecutive and in this order: updateWidget() adds an axis of 0 to 2 to the
// X column to find a cell, and onMarkupsControlPointEdited() subtracts the X column to find the
// axis. Column 3 is thus axis 3 - 1 = 2.
const int CONTROL_POINT_X_COLUMN = 1;
const int CONTROL_POINT_Y_COLUMN = 2;
const int CONTROL_POINT_Z_COLUMN = 3;
const int CONTROL_POINT_STATE_COLUMN = 4;
// One more than the highest column index, because it is passed to setColumnCount().
const int CONTROL_POINT_COLUMNS = 5;

//-----------------------------------------------------------------------------
class qTarnelSimpleMarkupsWidgetPrivate
{
  Q_DECLARE_PUBLIC(qTarnelSimpleMarkupsWidget);

public:
  qTarnelSimpleMarkupsWidgetPrivate(qTarnelSimpleMarkupsWidget& object)
    : q_ptr(&object)
  {
  }
  // Must run before setupHeader() and before the connections in setup(), since it creates the
  // widgets they use.
  void setupUi();
  void setupHeader();
  void updateStateItem(QTableWidgetItem* item, int status);
  /// The selector's current node when it is a markups node.
  vtkKSDLMarkupsNode* selectedMarkupsNode() const;
  void jumpToPoint(vtkKSDLMarkupsNode* node, int row);

  qTarnelSimpleMarkupsWidget* q_ptr;
  // Weak, so it turns null when the logic is deleted; it is also null when setup() finds no
  // Markups module. Each use after setup() tests it first.
  vtkWeakPointer<vtkTarnelMarkupsLogic> MarkupsLogic;
  // The node whose events are observed. It is assigned only in setCurrentNode(), which needs the
  // old value to detach the observers. Being weak, it does not keep the node alive.
  vtkWeakPointer<vtkKSDLMarkupsNode> CurrentMarkupsNode;
  bool EnterPlaceModeOnNodeChange = true;
  bool JumpToSliceEnabled = false;
  // Kept here because setupHeader() applies it again whenever the table is rebuilt.
  bool PositionStatusColumnVisible = false;
  int ViewGroup = -1;
  QPixmap DefinedIcon;
  QPixmap InProgressIcon;
  QPixmap MissingIcon;
  QPixmap UndefinedIcon;

  // The layouts and widgets below belong to their Qt parents, so these plain pointers are not
  // deleted by this class.
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  qKSDLNodeComboBox* MarkupsNodeComboBox = nullptr;
  qTarnelMarkupsPlaceWidget* MarkupsPlaceWidget = nullptr;
  QTableWidget* MarkupsControlPointsTableWidget = nullptr;
};

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidgetPrivate::setupUi()
{
  Q_Q(qTarnelSimpleMarkupsWidget);
  q->setObjectName("qTarnelSimpleMarkupsWidget");
  q->setWindowTitle(qTarnelSimpleMarkupsWidget::tr("Markup Control Points"));
  q->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  this->verticalLayout = new QVBoxLayout(q);
  this->verticalLayout->setObjectName("verticalLayout");
  this->verticalLayout->setContentsMargins(0, 0, 0, 0);
  // Created without a parent; addLayout() below makes it a child of verticalLayout.
  this->horizontalLayout = new QHBoxLayout;
  this->horizontalLayout->setObjectName("horizontalLayout");
  this->verticalLayout->addLayout(this->horizontalLayout);

  this->MarkupsNodeComboBox = new qKSDLNodeComboBox(q);
  this->MarkupsNodeComboBox->setObjectName("MarkupsNodeComboBox");
  this->MarkupsNodeComboBox->setNodeTypes(QStringList() << "vtkKSDLMarkupsFiducialNode");
  this->MarkupsNodeComboBox->setShowHidden(true);
  // With "none" enabled the selection can be empty, so the users of selectedMarkupsNode() must be
  // ready for null.
  this->MarkupsNodeComboBox->setNoneEnabled(true);
  this->MarkupsNodeComboBox->setAddEnabled(true);
  this->MarkupsNodeComboBox->setRemoveEnabled(true);
  this->MarkupsNodeComboBox->setRenameEnabled(true);
  this->MarkupsNodeComboBox->setEditEnabled(false);
  this->MarkupsNodeComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  this->horizontalLayout->addWidget(this->MarkupsNodeComboBox);

  this->MarkupsPlaceWidget = new qTarnelMarkupsPlaceWidget(q);
  this->MarkupsPlaceWidget->setObjectName("MarkupsPlaceWidget");
  this->MarkupsPlaceWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  this->horizontalLayout->addWidget(this->MarkupsPlaceWidget);

  this->MarkupsControlPointsTableWidget = new QTableWidget(q);
  this->MarkupsControlPointsTableWidget->setObjectName("MarkupsControlPointsTableWidget");
  this->verticalLayout->addWidget(this->MarkupsControlPointsTableWidget);

  // The scene reaches both children through this widget's signal, so setKSDLScene() does not pass
  // it on itself.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->MarkupsNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->MarkupsPlaceWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidgetPrivate::setupHeader()
{
  // updateWidget() calls this again after clearing the table, because QTableWidget::clear()
  // removes the header items along with the cells. Everything set here must therefore bear being
  // repeated.
  QTableWidget* table = this->MarkupsControlPointsTableWidget;
  table->setColumnCount(CONTROL_POINT_COLUMNS);
  table->setHorizontalHeaderLabels(QStringList() << qTarnelSimpleMarkupsWidget::tr("Label") << "R"
                                                 << "A"
                                                 << "S"
                                                 << "");
  QHeaderView* header = table->horizontalHeader();
  // The label column takes the width that the other columns, sized to their contents, leave over.
  header->setSectionResizeMode(CONTROL_POINT_LABEL_COLUMN, QHeaderView::Stretch);
  header->setSectionResizeMode(CONTROL_POINT_X_COLUMN, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(CONTROL_POINT_Y_COLUMN, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(CONTROL_POINT_Z_COLUMN, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(CONTROL_POINT_STATE_COLUMN, QHeaderView::ResizeToContents);
  if (QTableWidgetItem* status = table->horizontalHeaderItem(CONTROL_POINT_STATE_COLUMN))
  {
    status->setIcon(QIcon(":/Icons/Large/MarkupsPositionStatus.png"));
    status->setToolTip(qTarnelSimpleMarkupsWidget::tr("Click to cycle through position states:") + "\n" +
                       qTarnelSimpleMarkupsWidget::tr(
                         "Defined -> Undefined (by clearing position) -> Preview (by entering into place mode) -> "
                         "Missing (by marking as skip from placement) -> Defined (by restoring last position)"));
  }
  // Hiding has to be repeated: when updateWidget() sets the column count to 0, the header sections
  // go and their hidden state goes with them.
  table->setColumnHidden(CONTROL_POINT_STATE_COLUMN, !this->PositionStatusColumnVisible);
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidgetPrivate::updateStateItem(QTableWidgetItem* item, int status)
{
  // The status is stored in the item as well as shown, because onMarkupsControlPointClicked()
  // reads it from Qt::UserRole to choose the next step of the cycle.
  item->setData(Qt::UserRole, status);
  switch (status)
  {
    case vtkKSDLMarkupsNode::PositionDefined: item->setData(Qt::DecorationRole, this->DefinedIcon); break;
    case vtkKSDLMarkupsNode::PositionPreview: item->setData(Qt::DecorationRole, this->InProgressIcon); break;
    case vtkKSDLMarkupsNode::PositionMissing: item->setData(Qt::DecorationRole, this->MissingIcon); break;
    case vtkKSDLMarkupsNode::PositionUndefined: item->setData(Qt::DecorationRole, this->UndefinedIcon); break;
    default:
      qWarning() << Q_FUNC_INFO << ": Unknown position status:" << status;
      // updateWidget() reuses items, so the icon is cleared here to keep one from an earlier
      // status from staying on show.
      item->setData(Qt::DecorationRole, QVariant());
      break;
  }
}

//-----------------------------------------------------------------------------
vtkKSDLMarkupsNode* qTarnelSimpleMarkupsWidgetPrivate::selectedMarkupsNode() const
{
  // The cast gives null both for an empty selection and for a node of another class, so callers
  // need one null test for both.
  return vtkKSDLMarkupsNode::SafeDownCast(this->MarkupsNodeComboBox->currentNode());
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidgetPrivate::jumpToPoint(vtkKSDLMarkupsNode* node, int row)
{
  // Does nothing without a logic or a node. The row serves directly as the point index, since
  // table row n shows control point n.
  if (this->MarkupsLogic && node)
  {
    this->MarkupsLogic->JumpSlicesToNthPointInMarkup(node->GetID(), row, true, this->ViewGroup, nullptr);
  }
}

//-----------------------------------------------------------------------------
qTarnelSimpleMarkupsWidget::qTarnelSimpleMarkupsWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSimpleMarkupsWidgetPrivate(*this))
{
  Q_D(qTarnelSimpleMarkupsWidget);
  d->DefinedIcon = QPixmap(":/Icons/XSmall/MarkupsDefined.png");
  d->InProgressIcon = QPixmap(":/Icons/XSmall/MarkupsInProgress.png");
  d->MissingIcon = QPixmap(":/Icons/XSmall/MarkupsMissing.png");
  d->UndefinedIcon = QPixmap(":/Icons/XSmall/MarkupsUndefined.png");
  // The method is virtual, but during construction this class's own version runs even if a
  // subclass overrides it.
  this->setup();
}

//-----------------------------------------------------------------------------
qTarnelSimpleMarkupsWidget::~qTarnelSimpleMarkupsWidget()
{
  // Detaches the observers while the private object and the child widgets still exist. If no node
  // is observed, setCurrentNode() returns at once.
  this->setCurrentNode(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::setup()
{
  Q_D(qTarnelSimpleMarkupsWidget);
  // A missing logic is reported but does not stop the setup: the widgets are still built, and
  // updateWidget() then leaves the table empty.
  d->MarkupsLogic = vtkTarnelMarkupsLogic::SafeDownCast(this->moduleLogic("Markups"));
  if (!d->MarkupsLogic)
  {
    qCritical() << Q_FUNC_INFO
                << ": Markups module is not found, some markup manipulation features will not be available";
  }
  d->setupUi();
  connect(d->MarkupsNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onMarkupsNodeChanged()));
  connect(d->MarkupsNodeComboBox, SIGNAL(nodeAddedByUser(vtkKSDLNode*)), this, SLOT(onMarkupsNodeAdded(vtkKSDLNode*)));
  // The place widget's signals are passed on as signals of this widget, so listeners need not
  // connect to the child.
  connect(d->MarkupsPlaceWidget, SIGNAL(activeMarkupsPlaceModeChanged(bool)), this,
    SIGNAL(activeMarkupsPlaceModeChanged(bool)));
  connect(d->MarkupsPlaceWidget, SIGNAL(activeMarkupsFiducialPlaceModeChanged(bool)), this,
    SIGNAL(activeMarkupsFiducialPlaceModeChanged(bool)));

  QTableWidget* table = d->MarkupsControlPointsTableWidget;
  d->setupHeader();
  table->setWordWrap(true);
  table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Makes the table emit customContextMenuRequested() in place of handling the menu event itself.
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table, SIGNAL(customContextMenuRequested(const QPoint&)), this,
    SLOT(onMarkupsControlPointsTableContextMenu(const QPoint&)));
  // cellChanged() is emitted for changes made by code as well as by the user, which is why
  // updateWidget() blocks the table's signals while it fills cells.
  connect(table, SIGNAL(cellChanged(int, int)), this, SLOT(onMarkupsControlPointEdited(int, int)));
  // cellClicked() and currentCellChanged() lead to the same slot: the first also catches a
  // repeated click on the current cell, the second a move by keyboard or by code. Of the four
  // arguments of currentCellChanged() the slot takes the first two, the new row and column.
  connect(table, SIGNAL(cellClicked(int, int)), this, SLOT(onMarkupsControlPointSelected(int, int)));
  connect(table, SIGNAL(itemClicked(QTableWidgetItem*)), this, SLOT(onMarkupsControlPointClicked(QTableWidgetItem*)));
  connect(table, SIGNAL(currentCellChanged(int, int, int, int)), this, SLOT(onMarkupsControlPointSelected(int, int)));
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qTarnelSimpleMarkupsWidget::currentNode() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  return d->MarkupsNodeComboBox->currentNode();
}

vtkKSDLNode* qTarnelSimpleMarkupsWidget::getCurrentNode()
{
  // Warns on each call and then forwards, so callers of the old name get the same node.
  qWarning("qTarnelSimpleMarkupsWidget::getCurrentNode() method is deprecated. Use "
           "qTarnelSimpleMarkupsWidget::currentNode() method instead");
  return this->currentNode();
}

vtkKSDLInteractionNode* qTarnelSimpleMarkupsWidget::interactionNode() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  return d->MarkupsPlaceWidget->interactionNode();
}

QTableWidget* qTarnelSimpleMarkupsWidget::tableWidget() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  return d->MarkupsControlPointsTableWidget;
}

qTarnelMarkupsPlaceWidget* qTarnelSimpleMarkupsWidget::markupsPlaceWidget() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  return d->MarkupsPlaceWidget;
}

qKSDLNodeComboBox* qTarnelSimpleMarkupsWidget::markupsSelectorComboBox() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  return d->MarkupsNodeComboBox;
}

//-----------------------------------------------------------------------------
bool qTarnelSimpleMarkupsWidget::enterPlaceModeOnNodeChange() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  return d->EnterPlaceModeOnNodeChange;
}

void qTarnelSimpleMarkupsWidget::setEnterPlaceModeOnNodeChange(bool enter)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  // Takes effect at the next selection change; the present place mode is left alone.
  d->EnterPlaceModeOnNodeChange = enter;
}

bool qTarnelSimpleMarkupsWidget::jumpToSliceEnabled() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  return d->JumpToSliceEnabled;
}

void qTarnelSimpleMarkupsWidget::setJumpToSliceEnabled(bool enable)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  d->JumpToSliceEnabled = enable;
}

bool qTarnelSimpleMarkupsWidget::nodeSelectorVisible() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  // isVisible() is true only when the ancestors are shown too, so the result is false before the
  // panel itself is on screen.
  return d->MarkupsNodeComboBox->isVisible();
}

void qTarnelSimpleMarkupsWidget::setNodeSelectorVisible(bool visible)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  d->MarkupsNodeComboBox->setVisible(visible);
}

bool qTarnelSimpleMarkupsWidget::optionsVisible() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  return d->MarkupsPlaceWidget->isVisible();
}

void qTarnelSimpleMarkupsWidget::setOptionsVisible(bool visible)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  d->MarkupsPlaceWidget->setVisible(visible);
}

QColor qTarnelSimpleMarkupsWidget::nodeColor() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  // The place widget holds the colors; this class keeps no copy that could go out of step.
  return d->MarkupsPlaceWidget->nodeColor();
}

void qTarnelSimpleMarkupsWidget::setNodeColor(QColor color)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  d->MarkupsPlaceWidget->setNodeColor(color);
}

QColor qTarnelSimpleMarkupsWidget::defaultNodeColor() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  return d->MarkupsPlaceWidget->defaultNodeColor();
}

void qTarnelSimpleMarkupsWidget::setDefaultNodeColor(QColor color)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  d->MarkupsPlaceWidget->setDefaultNodeColor(color);
}

int qTarnelSimpleMarkupsWidget::viewGroup() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  return d->ViewGroup;
}

void qTarnelSimpleMarkupsWidget::setViewGroup(int viewGroup)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  // Used by jumpToPoint() from the next jump on; nothing is refreshed here.
  d->ViewGroup = viewGroup;
}

bool qTarnelSimpleMarkupsWidget::positionStatusColumnVisible() const
{
  Q_D(const qTarnelSimpleMarkupsWidget);
  return d->PositionStatusColumnVisible;
}

void qTarnelSimpleMarkupsWidget::setPositionStatusColumnVisible(bool visible)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  if (d->PositionStatusColumnVisible == visible)
  {
    return;
  }
  d->PositionStatusColumnVisible = visible;
  d->MarkupsControlPointsTableWidget->setColumnHidden(CONTROL_POINT_STATE_COLUMN, !visible);
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::setNodeBaseName(const QString& newNodeBaseName)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  d->MarkupsNodeComboBox->setBaseName(newNodeBaseName);
}

void qTarnelSimpleMarkupsWidget::setInteractionNode(vtkKSDLInteractionNode* interactionNode)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  d->MarkupsPlaceWidget->setInteractionNode(interactionNode);
}

void qTarnelSimpleMarkupsWidget::activate()
{
  Q_D(qTarnelSimpleMarkupsWidget);
  d->MarkupsPlaceWidget->setCurrentNodeActive(true);
}

void qTarnelSimpleMarkupsWidget::placeActive(bool place)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  d->MarkupsPlaceWidget->setPlaceModeEnabled(place);
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::setKSDLScene(vtkKSDLScene* scene)
{
  // The superclass gets the scene first, because updateWidget() tests ksdlScene().
  this->Superclass::setKSDLScene(scene);
  this->updateWidget();
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::setCurrentNode(vtkKSDLNode* currentNode)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  // A node that is not a markups node becomes null here, so passing one clears the selection.
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(currentNode);
  // Choosing the observed node again ends here, without a second refresh or repeated signals.
  if (node == d->CurrentMarkupsNode)
  {
    return;
  }
  {
    // Without the blocker, the selector's currentNodeChanged() would call onMarkupsNodeChanged(),
    // which would enter this method again before the observers have moved and could also switch
    // place mode.
    const QSignalBlocker blocker(d->MarkupsNodeComboBox);
    d->MarkupsNodeComboBox->setCurrentNode(node);
  }
  d->MarkupsPlaceWidget->setCurrentNode(node);
  // Each call moves one observer from the old node to the new one, so CurrentMarkupsNode has to
  // keep the old node until all four are done.
  this->qvtkReconnect(d->CurrentMarkupsNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidget()));
  this->qvtkReconnect(d->CurrentMarkupsNode, node, vtkKSDLMarkupsNode::PointRemovedEvent, this, SLOT(updateWidget()));
  this->qvtkReconnect(d->CurrentMarkupsNode, node, vtkKSDLMarkupsNode::PointModifiedEvent, this, SLOT(updateWidget()));
  // An added point has a slot of its own because the table must also scroll to the new row.
  this->qvtkReconnect(d->CurrentMarkupsNode, node, vtkKSDLMarkupsNode::PointAddedEvent, this, SLOT(onPointAdded()));
  d->CurrentMarkupsNode = node;
  // The refresh reads the node from the selector, so it has to follow the selector's update above.
  this->updateWidget();
  emit this->markupsNodeChanged();
  emit this->markupsFiducialNodeChanged();
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::onMarkupsNodeChanged()
{
  Q_D(qTarnelSimpleMarkupsWidget);
  vtkKSDLMarkupsNode* node = d->selectedMarkupsNode();
  this->setCurrentNode(node);
  if (d->EnterPlaceModeOnNodeChange)
  {
    // Place mode follows the selection: on for a node, off for none. This also runs when
    // setCurrentNode() returned early because the node had not changed.
    d->MarkupsPlaceWidget->setPlaceModeEnabled(node != nullptr);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::onMarkupsNodeAdded(vtkKSDLNode* node)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  if (!d->MarkupsLogic)
  {
    qCritical("qTarnelSimpleMarkupsWidget::onMarkupsNodeAdded failed: Markups module logic is invalid");
    return;
  }
  vtkKSDLMarkupsNode* markupsNode = vtkKSDLMarkupsNode::SafeDownCast(node);
  // A node that already has a display node keeps it. The new one is added before the node is
  // selected, so the refresh and the color change below come after it.
  if (markupsNode && !markupsNode->GetDisplayNode())
  {
    d->MarkupsLogic->AddNewDisplayNodeForMarkupsNode(markupsNode);
  }
  // Selection comes before the color, since setNodeColor() goes through the place widget, which
  // gets its node from setCurrentNode().
  d->MarkupsNodeComboBox->setCurrentNode(node);
  this->setNodeColor(this->defaultNodeColor());
  // Called directly as well, so that the node is taken over even if the selector was already on
  // it. If the selector's signal has done the work, setCurrentNode() returns early and at most
  // place mode is set again.
  this->onMarkupsNodeChanged();
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::updateWidget()
{
  Q_D(qTarnelSimpleMarkupsWidget);
  // The message does not end the method: without a logic, control goes on to the branch that
  // empties the table.
  if (!d->MarkupsLogic || !this->ksdlScene())
  {
    qCritical("qTarnelSimpleMarkupsWidget::updateWidget failed: Markups module logic or scene is invalid");
  }
  QTableWidget* table = d->MarkupsControlPointsTableWidget;
  vtkKSDLMarkupsNode* node = d->selectedMarkupsNode();
  if (node && d->MarkupsLogic)
  {
    d->MarkupsPlaceWidget->setEnabled(true);
    // Keeps cellChanged() silent during the writes. Otherwise a setText() would reach
    // onMarkupsControlPointEdited(), which would write the rounded text back to the node and mark
    // the position as defined.
    const QSignalBlocker blocker(table);
    const int count = node->GetNumberOfControlPoints();
    // Gives text for defined and preview points only; the cells of other points stay empty. A
    // coordinate of 12.34567 is shown as 12.346, so a cell is less exact than the node.
    auto coordinateText = [node](int n, int axis) {
      const int status = node->GetNthControlPointPositionStatus(n);
      if (status != vtkKSDLMarkupsNode::PositionPreview && status != vtkKSDLMarkupsNode::PositionDefined)
      {
        return QString();
      }
      double position[3];
      node->GetNthControlPointPosition(n, position);
      return QString::number(position[axis], 'f', 3);
    };
    // With the same number of rows the items are reused, which preserves the selection, the
    // current cell and the scroll position. The table is rebuilt only when the number of points
    // differs.
    if (table->rowCount() == count)
    {
      for (int n = 0; n < count; ++n)
      {
        // item() returns null for a cell that was never filled, hence the test before each write.
        if (QTableWidgetItem* label = table->item(n, CONTROL_POINT_LABEL_COLUMN))
        {
          label->setText(QString::fromStdString(node->GetNthControlPointLabel(n)));
        }
        for (int axis = 0; axis < 3; ++axis)
        {
          if (QTableWidgetItem* coordinate = table->item(n, CONTROL_POINT_X_COLUMN + axis))
          {
            coordinate->setText(coordinateText(n, axis));
          }
        }
        if (QTableWidgetItem* state = table->item(n, CONTROL_POINT_STATE_COLUMN))
        {
          d->updateStateItem(state, node->GetNthControlPointPositionStatus(n));
        }
      }
    }
    else
    {
      // clear() deletes the cells and header items but keeps the dimensions, so the size is set
      // and the header restored before the rows are filled.
      table->clear();
      table->setRowCount(count);
      table->setColumnCount(CONTROL_POINT_COLUMNS);
      d->setupHeader();
      for (int n = 0; n < count; ++n)
      {
        // setItem() gives the table ownership of the item, so the new items are not deleted here.
        table->setItem(n, CONTROL_POINT_LABEL_COLUMN,
          new QTableWidgetItem(QString::fromStdString(node->GetNthControlPointLabel(n))));
        for (int axis = 0; axis < 3; ++axis)
        {
          table->setItem(n, CONTROL_POINT_X_COLUMN + axis, new QTableWidgetItem(coordinateText(n, axis)));
        }
        QTableWidgetItem* state = new QTableWidgetItem;
        // The status is changed by clicking, so this cell must not open a text editor.
        state->setFlags(state->flags() & ~Qt::ItemIsEditable);
        d->updateStateItem(state, node->GetNthControlPointPositionStatus(n));
        table->setItem(n, CONTROL_POINT_STATE_COLUMN, state);
      }
    }
  }
  else
  {
    // With no node or no logic the columns are removed too, so no header remains over an empty
    // table.
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(0);
    d->MarkupsPlaceWidget->setEnabled(false);
  }
  emit this->updateFinished();
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::onPointAdded()
{
  Q_D(qTarnelSimpleMarkupsWidget);
  // The refresh has to come first, because it creates the row that is scrolled to.
  this->updateWidget();
  d->MarkupsControlPointsTableWidget->scrollToBottom();
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::onMarkupsControlPointEdited(int row, int column)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  vtkKSDLMarkupsNode* node = d->selectedMarkupsNode();
  QTableWidgetItem* item = d->MarkupsControlPointsTableWidget->item(row, column);
  // The row is checked against the node as well as the table, since the two counts can differ
  // until the next refresh.
  if (!node || !item || row < 0 || row >= node->GetNumberOfControlPoints())
  {
    return;
  }
  const QString text = item->text();
  if (column == CONTROL_POINT_LABEL_COLUMN)
  {
    // A new label leaves the position and its status as they are.
    node->SetNthControlPointLabel(row, text.toStdString());
  }
  else if (column >= CONTROL_POINT_X_COLUMN && column <= CONTROL_POINT_Z_COLUMN)
  {
    // A typed coordinate defines the position (text that is no number is 0).
    double position[3];
    // The other two coordinates come from the node, not from their cells, and so keep their full
    // precision. An edit in column 2 replaces position[2 - 1], which is position[1].
    node->GetNthControlPointPosition(row, position);
    position[column - CONTROL_POINT_X_COLUMN] = text.toDouble();
    node->SetNthControlPointPosition(row, position[0], position[1], position[2], vtkKSDLMarkupsNode::PositionDefined);
  }
  // Shows the value as the node now holds it, so a typed 5 becomes 5.000.
  this->updateWidget();
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::onMarkupsControlPointClicked(QTableWidgetItem* item)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  vtkKSDLMarkupsNode* node = d->selectedMarkupsNode();
  if (!node || !item || item->column() != CONTROL_POINT_STATE_COLUMN)
  {
    return;
  }
  const int row = item->row();
  // The status is the one updateStateItem() stored in the item. One click takes one step of the
  // cycle, and the new status reaches the table through the node's observed events, not from here.
  switch (item->data(Qt::UserRole).toInt())
  {
    case vtkKSDLMarkupsNode::PositionUndefined:
      node->ResetNthControlPointPosition(row);
      // The point was just reset, so place mode is turned on to let the user put it somewhere.
      d->MarkupsPlaceWidget->setPlaceModeEnabled(true);
      break;
    case vtkKSDLMarkupsNode::PositionPreview: node->SetNthControlPointPositionMissing(row); break;
    case vtkKSDLMarkupsNode::PositionDefined: node->UnsetNthControlPointPosition(row); break;
    case vtkKSDLMarkupsNode::PositionMissing: node->RestoreNthControlPointPosition(row); break;
    // An unknown status has no next step, so the click changes nothing.
    default: break;
  }
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::onMarkupsControlPointSelected(int row, int column)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  Q_UNUSED(column);
  // With jumping enabled, a missing node or logic ends the method before the selection signals;
  // with jumping disabled, the signals are emitted without either being needed.
  if (d->JumpToSliceEnabled)
  {
    vtkKSDLMarkupsNode* node = d->selectedMarkupsNode();
    if (!node)
    {
      return;
    }
    if (!d->MarkupsLogic)
    {
      qCritical("qTarnelSimpleMarkupsWidget::onMarkupsControlPointSelected failed: Cannot jump, markups module logic "
                "is invalid");
      return;
    }
    d->jumpToPoint(node, row);
  }
  emit this->currentMarkupsControlPointSelectionChanged(row);
  emit this->currentMarkupsFiducialSelectionChanged(row);
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::highlightNthControlPoint(int n)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  QTableWidget* table = d->MarkupsControlPointsTableWidget;
  if (n >= 0 && n < table->rowCount())
  {
    table->selectRow(n);
    // A change of the current cell emits currentCellChanged(), so highlighting a point from code
    // also reaches onMarkupsControlPointSelected() and can jump the slices.
    table->setCurrentCell(n, CONTROL_POINT_LABEL_COLUMN);
    table->scrollToItem(table->item(n, CONTROL_POINT_LABEL_COLUMN));
  }
  else
  {
    table->clearSelection();
  }
}

void qTarnelSimpleMarkupsWidget::highlightNthFiducial(int n)
{
  this->highlightNthControlPoint(n);
}

//-----------------------------------------------------------------------------
void qTarnelSimpleMarkupsWidget::onMarkupsControlPointsTableContextMenu(const QPoint& position)
{
  Q_D(qTarnelSimpleMarkupsWidget);
  if (!d->MarkupsLogic)
  {
    qCritical("qTarnelSimpleMarkupsWidget::onMarkupsControlPointsTableContextMenu failed: Markups module logic is "
              "invalid");
    return;
  }
  QTableWidget* table = d->MarkupsControlPointsTableWidget;
  // The menu may live on the stack because exec() returns only once it has closed; its actions are
  // deleted with it.
  QMenu menu(table);
  QAction* deleteAction = menu.addAction(tr("Delete highlighted control points"));
  QAction* upAction = menu.addAction(tr("Move current control point up"));
  QAction* downAction = menu.addAction(tr("Move current control point down"));
  QAction* jumpAction = menu.addAction(tr("Jump slices to control point"));
  // The position is in viewport coordinates, hence the mapping through the viewport and not the
  // table, which would be off by the headers. exec() returns null when the menu is dismissed, and
  // then no branch below matches.
  QAction* chosen = menu.exec(table->viewport()->mapToGlobal(position));

  // Row and node are read after exec(), because its event loop lets both change while the menu is
  // open.
  const int row = table->currentRow();
  vtkKSDLMarkupsNode* node = d->selectedMarkupsNode();
  if (!node)
  {
    return;
  }
  if (chosen == deleteAction)
  {
    // A set, because separate selection ranges can cover the same row and a point must be removed
    // only once.
    QSet<int> rows;
    for (const QTableWidgetSelectionRange& range : table->selectedRanges())
    {
      for (int r = range.topRow(); r <= range.bottomRow(); ++r)
      {
        rows.insert(r);
      }
    }
    QList<int> sorted = rows.values();
    std::sort(sorted.begin(), sorted.end());
    // Brackets the removals as one modification; the value returned here has to be handed back to
    // EndModify().
    const int wasModifying = node->StartModify();
    // Runs from the highest row down, so that a removal does not shift the rows still to come.
    // With rows 1 and 3 selected, removing 1 first would turn point 3 into point 2.
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
    {
      node->RemoveNthControlPoint(*it);
    }
    node->EndModify(wasModifying);
  }
  else if (chosen == upAction)
  {
    // Excludes row 0, which has nothing above it, and -1, which currentRow() gives when there is
    // no current cell.
    if (row > 0)
    {
      node->SwapControlPoints(row, row - 1);
    }
  }
  else if (chosen == downAction)
  {
    // With 5 points, row 3 is the last that can move down, since 3 < 4; row 4 has nothing below
    // it.
    if (row >= 0 && row < node->GetNumberOfControlPoints() - 1)
    {
      node->SwapControlPoints(row, row + 1);
    }
  }
  else if (chosen == jumpAction)
  {
    if (row >= 0)
    {
      d->jumpToPoint(node, row);
    }
  }
  this->updateWidget();
}
