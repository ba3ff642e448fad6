/*
 * Lets the user pick a colour by choosing a colour node in a combo box and then an entry in a
 * list, with a search box that jumps to a matching name. The combo box drives the rest: its node
 * change fills the list, resizes the list's cells and empties the search text. For a new scene the
 * picker looks for the default node named by the colour logic, and if it is absent, watches added
 * nodes until it appears or another node is set through setCurrentColorNode. Selections in the
 * list are passed on as the picker's own signals.
 */
#include "qKSDLColorPickerWidget.h"

#include "qKSDLColorListView.h"

#include <qKSDLColorTableComboBox.h>
#include <qKSDLSortFilterColorProxyModel.h>

#include <ctkSearchBox.h>

#include <vtkKSDLColorLogic.h>
#include <vtkKSDLColorNode.h>
#include <vtkKSDLScene.h>

#include <vtkSmartPointer.h>

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

//-----------------------------------------------------------------------------
class qKSDLColorPickerWidgetPrivate
{
public:
  // Holds a reference of its own, unlike the plain pointers below, whose widgets are deleted by
  // their Qt parent.
  vtkSmartPointer<vtkKSDLColorLogic> ColorLogic;
  qKSDLColorTableComboBox* ColorTableComboBox = nullptr;
  qKSDLColorListView* KSDLColorListView = nullptr;
  ctkSearchBox* SearchBox = nullptr;
};

//-----------------------------------------------------------------------------
qKSDLColorPickerWidget::qKSDLColorPickerWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLColorPickerWidgetPrivate)
{
  Q_D(qKSDLColorPickerWidget);
  // A private logic object makes the default node ID available even if setKSDLColorLogic is not
  // called.
  d->ColorLogic = vtkSmartPointer<vtkKSDLColorLogic>::New();
  this->setObjectName("qKSDLColorPickerWidget");
  this->setWindowTitle(tr("Color Picker"));
  this->resize(336, 190);
  QGridLayout* gridLayout = new QGridLayout(this);
  gridLayout->setObjectName("gridLayout");
  QLabel* label = new QLabel(tr("Color node:"), this);
  label->setObjectName("ColorTableLabel");
  gridLayout->addWidget(label, 0, 0, 1, 1);
  d->ColorTableComboBox = new qKSDLColorTableComboBox(this);
  d->ColorTableComboBox->setObjectName("ColorTableComboBox");
  gridLayout->addWidget(d->ColorTableComboBox, 0, 1, 1, 1);
  d->KSDLColorListView = new qKSDLColorListView(this);
  d->KSDLColorListView->setObjectName("KSDLColorListView");
  d->KSDLColorListView->setMovement(QListView::Free);
  d->KSDLColorListView->setFlow(QListView::LeftToRight);
  d->KSDLColorListView->setWrapping(true);
  d->KSDLColorListView->setResizeMode(QListView::Adjust);
  d->KSDLColorListView->setUniformItemSizes(false);
  d->KSDLColorListView->setDragDropMode(QAbstractItemView::NoDragDrop);
  gridLayout->addWidget(d->KSDLColorListView, 2, 0, 1, 2);
  d->SearchBox = new ctkSearchBox(this);
  d->SearchBox->setObjectName("SearchBox");
  d->SearchBox->setPlaceholderText("Search color...");
  d->SearchBox->setShowSearchIcon(true);
  // Sends the search box's events through eventFilter, which handles focus on show and on the
  // arrow keys.
  d->SearchBox->installEventFilter(this);
  gridLayout->addWidget(d->SearchBox, 4, 1, 1, 1);

  // Must be connected before onCurrentColorNodeChanged: Qt calls slots in connection order, and
  // that slot measures the list's items, which have to be those of the new node by then.
  connect(d->ColorTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), d->KSDLColorListView,
    SLOT(setKSDLColorNode(vtkKSDLNode*)));
  connect(this, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), d->ColorTableComboBox, SLOT(setKSDLScene(vtkKSDLScene*)));
  connect(d->ColorTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onCurrentColorNodeChanged(vtkKSDLNode*)));
  // A search text belongs to the previous node. Clearing a non-empty one also runs onTextChanged,
  // which resets the current item.
  connect(d->ColorTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), d->SearchBox, SLOT(clear()));
  connect(d->KSDLColorListView, SIGNAL(colorSelected(int)), this, SIGNAL(colorEntrySelected(int)));
  connect(d->KSDLColorListView, SIGNAL(colorSelected(QColor)), this, SIGNAL(colorSelected(QColor)));
  connect(d->KSDLColorListView, SIGNAL(colorSelected(QString)), this, SIGNAL(colorNameSelected(QString)));
  connect(d->SearchBox, SIGNAL(textChanged(QString)), this, SLOT(onTextChanged(QString)));
}

//-----------------------------------------------------------------------------
qKSDLColorPickerWidget::~qKSDLColorPickerWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLColorPickerWidget::setKSDLColorLogic(vtkKSDLColorLogic* colorLogic)
{
  Q_D(qKSDLColorPickerWidget);
  // Affects later lookups of the default only; the node selected now stays. Null is accepted and
  // means there is no default.
  d->ColorLogic = colorLogic;
}

//-----------------------------------------------------------------------------
vtkKSDLColorLogic* qKSDLColorPickerWidget::ksdlColorLogic() const
{
  Q_D(const qKSDLColorPickerWidget);
  return d->ColorLogic;
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qKSDLColorPickerWidget::currentColorNode() const
{
  Q_D(const qKSDLColorPickerWidget);
  return vtkKSDLColorNode::SafeDownCast(d->ColorTableComboBox->currentNode());
}

//-----------------------------------------------------------------------------
void qKSDLColorPickerWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLColorPickerWidget);
  // Done first, so that a node found in the combo box after the switch comes from the new scene
  // and not from the old one.
  d->ColorTableComboBox->setCurrentNode(static_cast<vtkKSDLNode*>(nullptr));
  // ksdlScene() still returns the old scene here; after the superclass call its observer could no
  // longer be removed this way.
  this->qvtkDisconnect(this->ksdlScene(), vtkKSDLScene::NodeAddedEvent, this,
    SLOT(onNodeAdded(vtkObject*, vtkObject*)));
  this->Superclass::setKSDLScene(scene);
  // If the combo box has chosen a node by itself during the switch, that choice is kept and no
  // default is awaited.
  if (!scene || d->ColorTableComboBox->currentNode())
  {
    return;
  }
  // Connected before the lookup, because a successful lookup removes the observer again. If the
  // default is not in the scene yet, the observer remains and onNodeAdded finishes the job.
  this->qvtkConnect(scene, vtkKSDLScene::NodeAddedEvent, this, SLOT(onNodeAdded(vtkObject*, vtkObject*)));
  this->setCurrentColorNodeToDefault();
}

//-----------------------------------------------------------------------------
void qKSDLColorPickerWidget::setCurrentColorNodeToDefault()
{
  Q_D(qKSDLColorPickerWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  // A missing logic, a null ID and an ID unknown to the scene all end in a null node, which leaves
  // the selection and the observer as they are.
  const char* id = d->ColorLogic ? d->ColorLogic->GetDefaultColorPickerColorNodeID() : nullptr;
  vtkKSDLNode* node = id ? scene->GetNodeByID(id) : nullptr;
  if (!node)
  {
    return;
  }
  d->ColorTableComboBox->setCurrentNode(node);
  this->qvtkDisconnect(scene, vtkKSDLScene::NodeAddedEvent, this, SLOT(onNodeAdded(vtkObject*, vtkObject*)));
}

//-----------------------------------------------------------------------------
void qKSDLColorPickerWidget::onNodeAdded(vtkObject* caller, vtkObject* object)
{
  Q_D(qKSDLColorPickerWidget);
  Q_UNUSED(caller);
  vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(object);
  if (!node || !d->ColorLogic || !node->GetID())
  {
    return;
  }
  const char* id = d->ColorLogic->GetDefaultColorPickerColorNodeID();
  // Compares the text of the IDs, since equal IDs may be stored at different addresses. Nodes
  // other than the default are ignored and the wait goes on.
  if (id && QString(node->GetID()) == QString(id))
  {
    d->ColorTableComboBox->setCurrentNode(node);
    this->qvtkDisconnect(this->ksdlScene(), vtkKSDLScene::NodeAddedEvent, this,
      SLOT(onNodeAdded(vtkObject*, vtkObject*)));
  }
}

//-----------------------------------------------------------------------------
void qKSDLColorPickerWidget::setCurrentColorNode(vtkKSDLNode* node)
{
  Q_D(qKSDLColorPickerWidget);
  d->ColorTableComboBox->setCurrentNode(node);
  // An explicit choice ends the wait, so a default node added later does not replace it. This
  // holds for null as well.
  this->qvtkDisconnect(this->ksdlScene(), vtkKSDLScene::NodeAddedEvent, this,
    SLOT(onNodeAdded(vtkObject*, vtkObject*)));
}

//-----------------------------------------------------------------------------
void qKSDLColorPickerWidget::onCurrentColorNodeChanged(vtkKSDLNode* node)
{
  Q_D(qKSDLColorPickerWidget);
  // Equal cells keep the wrapped items in aligned columns.
  QSize grid(-1, -1);
  QAbstractItemModel* model = d->KSDLColorListView->model();
  // Takes the largest width and the largest height separately: hints of 60x20 and 45x24 give cells
  // of 60x24. Rows come from the list's proxy model, so hidden colours do not count. Without rows
  // the size stays (-1, -1), which turns the grid off.
  for (int row = 0; model && row < model->rowCount(d->KSDLColorListView->rootIndex()); ++row)
  {
    const QSize hint = d->KSDLColorListView->sizeHintForIndex(model->index(row, 0, d->KSDLColorListView->rootIndex()));
    grid = grid.expandedTo(hint);
  }
  d->KSDLColorListView->setGridSize(grid);
  // Sent last, so receivers find the list already laid out for the new node.
  emit currentColorNodeChanged(node);
}

//-----------------------------------------------------------------------------
void qKSDLColorPickerWidget::onTextChanged(QString colorText)
{
  Q_D(qKSDLColorPickerWidget);
  QModelIndex target;
  QAbstractItemModel* model = d->KSDLColorListView->model();
  if (!colorText.isEmpty() && model && model->rowCount() > 0)
  {
    const QModelIndex start = model->index(0, 0);
    // Asks for one hit and prefers names that begin with the text. For "red", an entry "Red" wins
    // over an earlier "Dark red"; the search inside names is tried only when no name starts with
    // it. Case is ignored, as MatchCaseSensitive is not given.
    QModelIndexList hits = model->match(start, Qt::DisplayRole, colorText, 1, Qt::MatchStartsWith);
    if (hits.isEmpty())
    {
      hits = model->match(start, Qt::DisplayRole, colorText, 1, Qt::MatchContains);
    }
    if (!hits.isEmpty())
    {
      target = hits[0];
    }
  }
  // With no text or no hit the target is invalid and the current item is cleared. A valid target
  // makes the list send its colorSelected signals, so typing alone already selects a colour.
  d->KSDLColorListView->setCurrentIndex(target);
  // Keeps the focus in the search box so that the user can go on typing.
  d->SearchBox->setFocus(Qt::OtherFocusReason);
}

//-----------------------------------------------------------------------------
bool qKSDLColorPickerWidget::eventFilter(QObject* watched, QEvent* event)
{
  Q_D(qKSDLColorPickerWidget);
  if (watched == d->SearchBox)
  {
    if (event->type() == QEvent::Show)
    {
      // Clear comes before the focus change: emptying a non-empty text runs onTextChanged, which
      // pulls the focus to the search box, and the next line then gives it to the list.
      d->SearchBox->clear();
      d->KSDLColorListView->setFocus(Qt::OtherFocusReason);
    }
    else if (event->type() == QEvent::KeyPress)
    {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down)
      {
        // Up and Down hand the focus to the list, so that the following arrow keys move through
        // the colours.
        d->KSDLColorListView->setFocus(Qt::OtherFocusReason);
      }
    }
  }
  // The superclass decides whether an event is consumed; the handling above does not stop it from
  // reaching the search box.
  return this->Superclass::eventFilter(watched, event);
}
