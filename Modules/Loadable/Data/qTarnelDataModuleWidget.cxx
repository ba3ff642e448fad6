/*
 * Builds a panel with three tree views of one scene, a shared filter field and a shared attribute
 * table, and keeps them in step. setup() creates the widgets and wires the signals; before it has
 * run, the widget pointers are null, which several methods test for. A scene reaches the trees
 * through the ksdlSceneChanged signal, and a selection in a tree flows on to the attribute table.
 * The information label also follows changes to the item it shows, through a VTK observer on the
 * subject hierarchy node. That observer holds a raw pointer to the widget, so the destructor
 * detaches it.
 */
#include "qTarnelDataModuleWidget.h"

#include <qKSDLSortFilterSubjectHierarchyProxyModel.h>
#include <qKSDLSubjectHierarchyModel.h>
#include <qKSDLSubjectHierarchyTreeView.h>
#include <qTarnelSubjectHierarchyAbstractPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <qTarnelApplication.h>

#include <qKSDLNodeAttributeTableWidget.h>
#include <qKSDLSceneModel.h>
#include <qKSDLSortFilterProxyModel.h>
#include <qKSDLTreeView.h>

#include <ctkCollapsibleGroupBox.h>
#include <ctkDynamicSpacer.h>

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>

#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <sstream>

namespace
{
// Translation context for strings looked up outside the widget class. It equals the widget's class
// name, so these strings share a context with the ones that its methods pass to tr().
const char* Context = "qTarnelDataModuleWidget";

QString translated(const char* text)
{
  return QCoreApplication::translate(Context, text);
}

// Sets the initial state before the caller can connect anything, so no slot runs for it. The state
// takes effect on the tree columns later, when setKSDLScene() reads the boxes.
QCheckBox* newCheckBox(QWidget* parent, const char* name, const char* text, bool checked = false)
{
  QCheckBox* box = new QCheckBox(translated(text), parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelDataModuleWidgetPrivate
{
public:
  // Creates the widgets and layouts and connects the trees to the scene signal. It must run before
  // setupSceneTree(), which uses the filter field and the attribute table.
  void setupUi(QWidget* widget);
  // Applies the column layout, filter and selection wiring that the transform tree and the
  // all-nodes tree have in common. The subject hierarchy tree is of another class and is wired in
  // setup().
  void setupSceneTree(qKSDLTreeView* tree);

  qTarnelDataModuleWidget* q_ptr = nullptr;
  QTabWidget* ViewTabWidget = nullptr;
  // Also serves as the sign that setup() has run: methods that can be called earlier return when
  // it is null.
  qKSDLSubjectHierarchyTreeView* SubjectHierarchyTreeView = nullptr;
  QCheckBox* SubjectHierarchyDisplayTransformsCheckBox = nullptr;
  QCheckBox* SubjectHierarchyDisplayDataNodeIDsCheckBox = nullptr;
  QToolButton* HelpButton = nullptr;
  ctkCollapsibleGroupBox* SubjectHierarchyItemInfoGroupBox = nullptr;
  QLabel* SubjectHierarchyItemInfoLabel = nullptr;
  qKSDLTreeView* TransformKSDLTreeView = nullptr;
  QCheckBox* TransformDisplayKSDLIDsCheckBox = nullptr;
  QCheckBox* TransformShowHiddenCheckBox = nullptr;
  qKSDLTreeView* AllNodesKSDLTreeView = nullptr;
  QCheckBox* AllNodesDisplayKSDLIDsCheckBox = nullptr;
  QCheckBox* AllNodesTransformShowHiddenCheckBox = nullptr;
  QLineEdit* FilterLineEdit = nullptr;
  ctkCollapsibleGroupBox* KSDLNodeInspectorGroupBox = nullptr;
  qKSDLNodeAttributeTableWidget* KSDLNodeAttributeTableWidget = nullptr;

  QAction* InsertTransformAction = nullptr;
  // Created in setup() but not put in a menu there; onCurrentNodeChanged() adds and removes it to
  // suit the selected node.
  QAction* HardenTransformAction = nullptr;
  // Number of hints shown in the current round, from 0 to 2; onHelpButtonClicked() starts again
  // from 0 once it reaches 2.
  int HelpButtonClickCounter = 0;
  // One command object serves the widget for its whole life, so HasObserver() can tell by this
  // pointer whether a hierarchy node is already being watched.
  vtkSmartPointer<vtkCallbackCommand> CallBack = vtkSmartPointer<vtkCallbackCommand>::New();
  // Tag of the observer on ObservedSubjectHierarchy, needed to remove it again; 0 means that none
  // has been added.
  unsigned long SubjectHierarchyObserverTag = 0;
  // A weak pointer does not keep the node alive and turns null when the node is deleted, so the
  // observer is never removed from a node that is gone.
  vtkWeakPointer<vtkKSDLSubjectHierarchyNode> ObservedSubjectHierarchy;
};

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidgetPrivate::setupUi(QWidget* widget)
{
  // A name given by the creator is kept; the default is used only when there is none.
  if (widget->objectName().isEmpty())
  {
    widget->setObjectName("qTarnelDataModuleWidget");
  }
  widget->resize(345, 547);
  widget->setWindowTitle(translated("Data"));
  widget->setWindowIcon(QIcon(":/Icons/Data.png"));
  QGridLayout* gridLayout_5 = new QGridLayout(widget);
  gridLayout_5->setObjectName("gridLayout_5");
  gridLayout_5->setContentsMargins(0, 0, 0, 0);

  this->ViewTabWidget = new QTabWidget(widget);
  this->ViewTabWidget->setObjectName("ViewTabWidget");

  // Subject hierarchy.
  QWidget* tabSubject = new QWidget;
  tabSubject->setObjectName("tabSubject");
  QGridLayout* gridLayout_4 = new QGridLayout(tabSubject);
  gridLayout_4->setObjectName("gridLayout_4");
  this->SubjectHierarchyTreeView = new qKSDLSubjectHierarchyTreeView(tabSubject);
  this->SubjectHierarchyTreeView->setObjectName("SubjectHierarchyTreeView");
  this->SubjectHierarchyTreeView->setDragDropMode(QAbstractItemView::InternalMove);
  this->SubjectHierarchyTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  this->SubjectHierarchyTreeView->setIndentation(12);
  this->SubjectHierarchyTreeView->setShowRootItem(true);
  gridLayout_4->addWidget(this->SubjectHierarchyTreeView, 0, 0);
  QHBoxLayout* horizontalLayout = new QHBoxLayout;
  horizontalLayout->setObjectName("horizontalLayout");
  horizontalLayout->setSpacing(0);
  this->SubjectHierarchyDisplayTransformsCheckBox =
    newCheckBox(tabSubject, "SubjectHierarchyDisplayTransformsCheckBox", "Show transforms", true);
  horizontalLayout->addWidget(this->SubjectHierarchyDisplayTransformsCheckBox);
  this->SubjectHierarchyDisplayDataNodeIDsCheckBox =
    newCheckBox(tabSubject, "SubjectHierarchyDisplayDataNodeIDsCheckBox", "Show KSDL ID's");
  horizontalLayout->addWidget(this->SubjectHierarchyDisplayDataNodeIDsCheckBox);
  horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  this->HelpButton = new QToolButton(tabSubject);
  this->HelpButton->setObjectName("HelpButton");
  this->HelpButton->setIcon(QIcon(":/Icons/Help.png"));
  this->HelpButton->setIconSize(QSize(21, 21));
  this->HelpButton->setToolButtonStyle(Qt::ToolButtonFollowStyle);
  this->HelpButton->setStyleSheet("QToolButton {border: none; hover: {border: 1px}; pressed: {border: 1px}}");
  horizontalLayout->addWidget(this->HelpButton);
  gridLayout_4->addLayout(horizontalLayout, 1, 0);
  this->SubjectHierarchyItemInfoGroupBox = new ctkCollapsibleGroupBox(tabSubject);
  this->SubjectHierarchyItemInfoGroupBox->setObjectName("SubjectHierarchyItemInfoGroupBox");
  this->SubjectHierarchyItemInfoGroupBox->setTitle(translated("Subject hierarchy item information"));
  QVBoxLayout* infoLayout = new QVBoxLayout(this->SubjectHierarchyItemInfoGroupBox);
  this->SubjectHierarchyItemInfoLabel =
    new QLabel(translated("No item selected"), this->SubjectHierarchyItemInfoGroupBox);
  this->SubjectHierarchyItemInfoLabel->setObjectName("SubjectHierarchyItemInfoLabel");
  this->SubjectHierarchyItemInfoLabel->setWordWrap(true);
  infoLayout->addWidget(this->SubjectHierarchyItemInfoLabel);
  this->SubjectHierarchyItemInfoGroupBox->setCollapsed(true);
  gridLayout_4->addWidget(this->SubjectHierarchyItemInfoGroupBox, 2, 0);
  // The order of the addTab() calls fixes the indexes 0, 1 and 2 that onCurrentTabChanged() relies
  // on. Adding or moving a tab means changing the tree array there too.
  this->ViewTabWidget->addTab(tabSubject, translated("Subject hierarchy"));

  // Transform hierarchy.
  QWidget* tabTransform = new QWidget;
  tabTransform->setObjectName("tabTransform");
  QGridLayout* gridLayout_6 = new QGridLayout(tabTransform);
  gridLayout_6->setObjectName("gridLayout_6");
  this->TransformKSDLTreeView = new qKSDLTreeView(tabTransform);
  this->TransformKSDLTreeView->setObjectName("TransformKSDLTreeView");
  this->TransformKSDLTreeView->setSceneModelType("Transform");
  this->TransformKSDLTreeView->setDragDropMode(QAbstractItemView::InternalMove);
  this->TransformKSDLTreeView->setIndentation(10);
  this->TransformKSDLTreeView->setNodeTypes(QStringList() << "vtkKSDLTransformableNode");
  this->TransformKSDLTreeView->setMinSizeHint(QSize(0, 120));
  this->TransformKSDLTreeView->setEditMenuActionVisible(true);
  // The tree spans both columns of the grid so that the two check boxes can sit side by side in
  // the row below it.
  gridLayout_6->addWidget(this->TransformKSDLTreeView, 0, 0, 1, 2);
  this->TransformDisplayKSDLIDsCheckBox =
    newCheckBox(tabTransform, "TransformDisplayKSDLIDsCheckBox", "Show KSDL ID's");
  gridLayout_6->addWidget(this->TransformDisplayKSDLIDsCheckBox, 1, 0);
  this->TransformShowHiddenCheckBox = newCheckBox(tabTransform, "TransformShowHiddenCheckBox", "Show hidden nodes");
  gridLayout_6->addWidget(this->TransformShowHiddenCheckBox, 1, 1);
  this->ViewTabWidget->addTab(tabTransform, translated("Transform hierarchy"));

  // All nodes.
  QWidget* tabAll = new QWidget;
  tabAll->setObjectName("tabAll");
  QGridLayout* gridLayout = new QGridLayout(tabAll);
  gridLayout->setObjectName("gridLayout");
  this->AllNodesKSDLTreeView = new qKSDLTreeView(tabAll);
  this->AllNodesKSDLTreeView->setObjectName("AllNodesKSDLTreeView");
  this->AllNodesKSDLTreeView->setSceneModelType("");
  this->AllNodesKSDLTreeView->setIndentation(10);
  this->AllNodesKSDLTreeView->setMinSizeHint(QSize(0, 120));
  this->AllNodesKSDLTreeView->setEditMenuActionVisible(true);
  this->AllNodesKSDLTreeView->setShowScene(false);
  this->AllNodesKSDLTreeView->setShowRootNode(true);
  gridLayout->addWidget(this->AllNodesKSDLTreeView, 0, 0, 1, 2);
  this->AllNodesDisplayKSDLIDsCheckBox = newCheckBox(tabAll, "AllNodesDisplayKSDLIDsCheckBox", "Show KSDL ID's");
  gridLayout->addWidget(this->AllNodesDisplayKSDLIDsCheckBox, 1, 0);
  this->AllNodesTransformShowHiddenCheckBox =
    newCheckBox(tabAll, "AllNodesTransformShowHiddenCheckBox", "Show hidden nodes");
  gridLayout->addWidget(this->AllNodesTransformShowHiddenCheckBox, 1, 1);
  this->ViewTabWidget->addTab(tabAll, translated("All nodes"));
  this->ViewTabWidget->setCurrentIndex(0);
  gridLayout_5->addWidget(this->ViewTabWidget, 0, 0);

  QHBoxLayout* horizontalLayout_4 = new QHBoxLayout;
  horizontalLayout_4->setObjectName("horizontalLayout_4");
  QLabel* filterLabel = new QLabel(translated("Filter:"), widget);
  filterLabel->setObjectName("FilterLabel");
  horizontalLayout_4->addWidget(filterLabel);
  this->FilterLineEdit = new QLineEdit(widget);
  this->FilterLineEdit->setObjectName("FilterLineEdit");
  this->FilterLineEdit->setToolTip(
    translated("A case sensitive string to filter nodes, uses all the columns (even if hidden)"));
  horizontalLayout_4->addWidget(this->FilterLineEdit);
  gridLayout_5->addLayout(horizontalLayout_4, 1, 0);

  this->KSDLNodeInspectorGroupBox = new ctkCollapsibleGroupBox(widget);
  this->KSDLNodeInspectorGroupBox->setObjectName("KSDLNodeInspectorGroupBox");
  this->KSDLNodeInspectorGroupBox->setTitle(translated("KSDL node information"));
  QVBoxLayout* inspectorLayout = new QVBoxLayout(this->KSDLNodeInspectorGroupBox);
  this->KSDLNodeAttributeTableWidget = new qKSDLNodeAttributeTableWidget(this->KSDLNodeInspectorGroupBox);
  this->KSDLNodeAttributeTableWidget->setObjectName("KSDLNodeAttributeTableWidget");
  inspectorLayout->addWidget(this->KSDLNodeAttributeTableWidget);
  this->KSDLNodeInspectorGroupBox->setCollapsed(true);
  gridLayout_5->addWidget(this->KSDLNodeInspectorGroupBox, 2, 0);

  ctkDynamicSpacer* spacer = new ctkDynamicSpacer(widget);
  spacer->setObjectName("DynamicSpacer");
  spacer->setActiveSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Ignored));
  spacer->setInactiveSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding));
  spacer->setActive(true);
  gridLayout_5->addWidget(spacer, 3, 0);

  // The trees get the scene from this signal, so setKSDLScene() does not pass it to them itself. A
  // signal emitted before these connections exist is not repeated for them.
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->SubjectHierarchyTreeView,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TransformKSDLTreeView,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->AllNodesKSDLTreeView,
    SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidgetPrivate::setupSceneTree(qKSDLTreeView* tree)
{
  // The ID column number, the order of the header labels and the resize modes below belong
  // together: column 0 holds the nodes and column 1 the IDs. setKSDLIDsVisible() asks the model
  // for this number when it hides the column.
  tree->sceneModel()->setIDColumn(1);
  tree->sceneModel()->setHorizontalHeaderLabels(QStringList() << translated("Nodes") << translated("IDs"));
  // With the last section stretching, the ID column would take the spare width; it is turned off
  // so that the node column gets it and the IDs use just what their text needs.
  tree->header()->setStretchLastSection(false);
  tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  // A key column of -1 makes the proxy match against all columns. A node can therefore be found by
  // its ID even while the ID column is hidden, as the tooltip of the filter field says.
  tree->sortFilterProxyModel()->setFilterKeyColumn(-1);
  qTarnelApplication* app = qTarnelApplication::application();
  if (app)
  {
    QObject::connect(tree, SIGNAL(editNodeRequested(vtkKSDLNode*)), app, SLOT(openNodeModule(vtkKSDLNode*)));
  }
  // Each scene tree filters through its own proxy, but both listen to the same field, so the
  // filter text stays in force when the user changes tabs.
  QObject::connect(this->FilterLineEdit, SIGNAL(textChanged(QString)), tree->sortFilterProxyModel(),
    SLOT(setFilterWildcard(QString)));
  // Both scene trees write to the same attribute table, and the last signal wins.
  // onCurrentTabChanged() sets the table again so that it matches the tree on display.
  QObject::connect(tree, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this->KSDLNodeAttributeTableWidget,
    SLOT(setKSDLNode(vtkKSDLNode*)));
}

//-----------------------------------------------------------------------------
qTarnelDataModuleWidget::qTarnelDataModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDataModuleWidgetPrivate)
{
  Q_D(qTarnelDataModuleWidget);
  d->q_ptr = this;
  // The command stores a plain pointer and does not own the widget, so the observer has to be
  // removed before the widget goes away.
  d->CallBack->SetClientData(this);
  d->CallBack->SetCallback(qTarnelDataModuleWidget::onSubjectHierarchyItemEvent);
}

//-----------------------------------------------------------------------------
qTarnelDataModuleWidget::~qTarnelDataModuleWidget()
{
  Q_D(qTarnelDataModuleWidget);
  // The hierarchy node can outlive this widget, and it holds its own reference to the command.
  // Left attached, the command would call back into a destroyed widget on the next item change.
  if (d->ObservedSubjectHierarchy && d->SubjectHierarchyObserverTag)
  {
    d->ObservedSubjectHierarchy->RemoveObserver(d->SubjectHierarchyObserverTag);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::setup()
{
  Q_D(qTarnelDataModuleWidget);
  this->Superclass::setup();
  // Everything below dereferences widgets created here, so this call has to stay ahead of the loop
  // and the connections.
  d->setupUi(this);
  for (int i = 0; i < d->ViewTabWidget->count(); ++i)
  {
    if (QLayout* layout = d->ViewTabWidget->widget(i)->layout())
    {
      layout->setContentsMargins(2, 2, 2, 2);
      layout->setSpacing(4);
    }
  }
  // Connected after the tabs have been added: the first tab added to a QTabWidget becomes current
  // and emits currentChanged, which should not reach the slot during construction.
  connect(d->ViewTabWidget, SIGNAL(currentChanged(int)), this, SLOT(onCurrentTabChanged(int)));
  connect(d->SubjectHierarchyDisplayDataNodeIDsCheckBox, SIGNAL(toggled(bool)), this, SLOT(setKSDLIDsVisible(bool)));
  connect(d->SubjectHierarchyDisplayTransformsCheckBox, SIGNAL(toggled(bool)), this, SLOT(setTransformsVisible(bool)));

  // Subject hierarchy.
  d->SubjectHierarchyTreeView->expandToDepth(4);
  d->SubjectHierarchyTreeView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  d->SubjectHierarchyItemInfoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A change of the current item has two receivers, called in the order of connection: first the
  // attribute table is filled from the item's data node, then the information label is rewritten.
  connect(d->SubjectHierarchyTreeView, SIGNAL(currentItemChanged(vtkIdType)), this,
    SLOT(setDataNodeFromSubjectHierarchyItem(vtkIdType)));
  connect(d->SubjectHierarchyTreeView, SIGNAL(currentItemChanged(vtkIdType)), this,
    SLOT(setInfoLabelFromSubjectHierarchyItem(vtkIdType)));
  connect(d->FilterLineEdit, SIGNAL(textChanged(QString)), d->SubjectHierarchyTreeView->sortFilterProxyModel(),
    SLOT(setNameFilter(QString)));
  connect(d->HelpButton, SIGNAL(clicked()), this, SLOT(onHelpButtonClicked()));
  // The tooltip is assembled once: an HTML head, the help of each plugin known at this moment, and
  // the closing tags. A plugin registered after setup() is not included.
  QString help =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">"
    "p, li { white-space: pre-wrap; }</style></head>"
    "<body style=\" font-family:'MS Shell Dlg 2'; font-size:8.25pt; font-weight:400; font-style:normal;\">";
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : qTarnelSubjectHierarchyPluginHandler::instance()->allPlugins())
  {
    // A plugin without help text is skipped, so it leaves no blank line in the tooltip, where
    // white space is preserved.
    if (!plugin->helpText().isEmpty())
    {
      help += "\n" + plugin->helpText();
    }
  }
  help += "</body></html>";
  d->HelpButton->setToolTip(help);

  // Transform hierarchy.
  d->setupSceneTree(d->TransformKSDLTreeView);
  connect(d->TransformKSDLTreeView, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onCurrentNodeChanged(vtkKSDLNode*)));
  d->InsertTransformAction = new QAction(tr("Insert transform"), this);
  // The same action goes into the node menu and the scene menu, so a transform can be inserted
  // with or without a node under the cursor. insertTransformNode() then decides on the parent from
  // the current node.
  d->TransformKSDLTreeView->prependNodeMenuAction(d->InsertTransformAction);
  d->TransformKSDLTreeView->prependSceneMenuAction(d->InsertTransformAction);
  connect(d->InsertTransformAction, SIGNAL(triggered()), this, SLOT(insertTransformNode()));
  d->HardenTransformAction = new QAction(tr("Harden transform"), this);
  connect(d->HardenTransformAction, SIGNAL(triggered()), this, SLOT(hardenTransformOnCurrentNode()));
  connect(d->TransformDisplayKSDLIDsCheckBox, SIGNAL(toggled(bool)), this, SLOT(setKSDLIDsVisible(bool)));
  // The two boxes for hidden nodes set each other, and each filters its own tree. This cannot
  // loop, because toggled is emitted only on a change: ticking this box ticks the other, whose
  // signal sets this one to the value it already has, and the chain ends.
  connect(d->TransformShowHiddenCheckBox, SIGNAL(toggled(bool)), d->TransformKSDLTreeView->sortFilterProxyModel(),
    SLOT(setShowHidden(bool)));
  connect(d->TransformShowHiddenCheckBox, SIGNAL(toggled(bool)), d->AllNodesTransformShowHiddenCheckBox,
    SLOT(setChecked(bool)));

  // All nodes.
  d->setupSceneTree(d->AllNodesKSDLTreeView);
  connect(d->AllNodesDisplayKSDLIDsCheckBox, SIGNAL(toggled(bool)), this, SLOT(setKSDLIDsVisible(bool)));
  connect(d->AllNodesTransformShowHiddenCheckBox, SIGNAL(toggled(bool)),
    d->AllNodesKSDLTreeView->sortFilterProxyModel(), SLOT(setShowHidden(bool)));
  connect(d->AllNodesTransformShowHiddenCheckBox, SIGNAL(toggled(bool)), d->TransformShowHiddenCheckBox,
    SLOT(setChecked(bool)));
}

//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyModel* qTarnelDataModuleWidget::subjectHierarchySceneModel() const
{
  Q_D(const qTarnelDataModuleWidget);
  // Returns null before setup() has created the tree, so callers need to check the result.
  return d->SubjectHierarchyTreeView ? d->SubjectHierarchyTreeView->model() : nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelDataModuleWidget);
  // The base class goes first, so the column settings below are applied after its handling of the
  // new scene.
  this->Superclass::setKSDLScene(scene);
  if (!d->SubjectHierarchyTreeView)
  {
    return;
  }
  // Carries the state of the boxes over to the columns. With the initial states from setupUi(),
  // the IDs are hidden and the transforms shown.
  this->setKSDLIDsVisible(d->SubjectHierarchyDisplayDataNodeIDsCheckBox->isChecked());
  this->setTransformsVisible(d->SubjectHierarchyDisplayTransformsCheckBox->isChecked());
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::enter()
{
  Q_D(qTarnelDataModuleWidget);
  if (d->ViewTabWidget)
  {
    // The selection may have changed while the panel was not in use, and staying on the same tab
    // emits no signal, so the handler is called directly to refresh the attribute table.
    this->onCurrentTabChanged(d->ViewTabWidget->currentIndex());
  }
  this->Superclass::enter();
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::setKSDLIDsVisible(bool visible)
{
  Q_D(qTarnelDataModuleWidget);
  if (!d->SubjectHierarchyTreeView)
  {
    return;
  }
  // The column is looked up in the model instead of being written as a number, so it stays right
  // if the model arranges its columns differently.
  d->SubjectHierarchyTreeView->setColumnHidden(d->SubjectHierarchyTreeView->model()->idColumn(), !visible);
  for (qKSDLTreeView* tree : { d->TransformKSDLTreeView, d->AllNodesKSDLTreeView })
  {
    tree->setColumnHidden(tree->sceneModel()->idColumn(), !visible);
    tree->header()->resizeSections(QHeaderView::ResizeToContents);
  }
  for (QCheckBox* box : { d->SubjectHierarchyDisplayDataNodeIDsCheckBox, d->TransformDisplayKSDLIDsCheckBox,
         d->AllNodesDisplayKSDLIDsCheckBox })
  {
    // Each of these boxes is connected to this method, so changing them with signals on would call
    // it again. Ticking the box on the transform tab thus ticks the other two silently. The
    // earlier blocking state is restored, not just cleared, so a box that was already blocked
    // stays blocked.
    const bool blocked = box->blockSignals(true);
    box->setChecked(visible);
    box->blockSignals(blocked);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::setTransformsVisible(bool visible)
{
  Q_D(qTarnelDataModuleWidget);
  if (!d->SubjectHierarchyTreeView)
  {
    return;
  }
  const int column = d->SubjectHierarchyTreeView->model()->transformColumn();
  d->SubjectHierarchyTreeView->setColumnHidden(column, !visible);
  // The width goes back to 60 pixels on each call, so a width set by dragging the header lasts
  // only until the next toggle or change of scene.
  d->SubjectHierarchyTreeView->header()->resizeSection(column, 60);
  const bool blocked = d->SubjectHierarchyDisplayTransformsCheckBox->blockSignals(true);
  d->SubjectHierarchyDisplayTransformsCheckBox->setChecked(visible);
  d->SubjectHierarchyDisplayTransformsCheckBox->blockSignals(blocked);
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::onCurrentTabChanged(int tabIndex)
{
  Q_D(qTarnelDataModuleWidget);
  // Same order as the tabs in setupUi(), so that the tab index picks the tree.
  QWidget* trees[3] = { d->SubjectHierarchyTreeView, d->TransformKSDLTreeView, d->AllNodesKSDLTreeView };
  // QTabWidget reports -1 when it has no current tab. Such an index, or one above 2, would select
  // none of the three trees.
  if (tabIndex < 0 || tabIndex > 2)
  {
    return;
  }
  for (int i = 0; i < 3; ++i)
  {
    trees[i]->setVisible(i == tabIndex);
  }
  if (tabIndex == 0)
  {
    // The subject hierarchy tree works with item IDs, not nodes, so the current item is first
    // turned into its data node, which also decides whether the table is enabled.
    this->setDataNodeFromSubjectHierarchyItem(d->SubjectHierarchyTreeView->currentItem());
    return;
  }
  qKSDLTreeView* tree = tabIndex == 1 ? d->TransformKSDLTreeView : d->AllNodesKSDLTreeView;
  // The subject hierarchy tab disables the table for an item without a data node; without this
  // line it would stay disabled after a switch to another tab.
  d->KSDLNodeAttributeTableWidget->setEnabled(true);
  d->KSDLNodeAttributeTableWidget->setKSDLNode(tree->currentNode());
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::setDataNodeFromSubjectHierarchyItem(vtkIdType itemID)
{
  Q_D(qTarnelDataModuleWidget);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyTreeView->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid subject hierarchy";
    return;
  }
  // The invalid ID stands for no selection and is not looked up. It gives a null node, as does an
  // item that has no data node, and the table is then cleared and disabled.
  vtkKSDLNode* dataNode =
    itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID ? nullptr : shNode->GetItemDataNode(itemID);
  d->KSDLNodeAttributeTableWidget->setEnabled(dataNode != nullptr);
  d->KSDLNodeAttributeTableWidget->setKSDLNode(dataNode);
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::setInfoLabelFromSubjectHierarchyItem(vtkIdType itemID)
{
  Q_D(qTarnelDataModuleWidget);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyTreeView->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid subject hierarchy";
    return;
  }
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    d->SubjectHierarchyItemInfoLabel->setText(tr("No item selected"));
  }
  else
  {
    std::stringstream info;
    shNode->PrintItem(itemID, info, vtkIndent(0));
    d->SubjectHierarchyItemInfoLabel->setText(QString::fromStdString(info.str()));
    // The observer is attached on the first valid item and kept for later ones, so selecting ten
    // items in a row adds it once. When the tree has moved to another hierarchy node, the check
    // fails, and the observer is taken off the old node before the new one is watched.
    if (!shNode->HasObserver(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent, d->CallBack))
    {
      if (d->ObservedSubjectHierarchy && d->SubjectHierarchyObserverTag)
      {
        d->ObservedSubjectHierarchy->RemoveObserver(d->SubjectHierarchyObserverTag);
      }
      // VTK calls observers of higher priority first and the default is 0, so at -10 the label is
      // updated after the observers with default priority have handled the change.
      d->SubjectHierarchyObserverTag =
        shNode->AddObserver(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent, d->CallBack, -10.0);
      d->ObservedSubjectHierarchy = shNode;
    }
  }
  // Remembers which item the label describes. It is stored for the invalid ID too, so that changes
  // to the item shown before no longer match after the selection is cleared.
  d->SubjectHierarchyItemInfoLabel->setProperty("itemID", QVariant::fromValue<qlonglong>(itemID));
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::onSubjectHierarchyItemEvent(vtkObject* caller, unsigned long event, void* clientData,
  void* callData)
{
  // VTK callbacks are plain functions without an object, so the widget comes back through the
  // client data set in the constructor.
  qTarnelDataModuleWidget* widget = reinterpret_cast<qTarnelDataModuleWidget*>(clientData);
  if (!caller || !widget)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid event parameters";
    return;
  }
  if (event != vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent)
  {
    return;
  }
  // The event data points to the ID of the changed item. If there is none, the invalid ID is
  // passed on, and onSubjectHierarchyItemModified() drops it.
  const vtkIdType itemID =
    callData ? *reinterpret_cast<vtkIdType*>(callData) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  widget->onSubjectHierarchyItemModified(itemID);
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::onSubjectHierarchyItemModified(vtkIdType itemID)
{
  Q_D(qTarnelDataModuleWidget);
  const vtkIdType shown = d->SubjectHierarchyItemInfoLabel->property("itemID").toLongLong();
  // The event fires for any item of the hierarchy, but only the one on display matters: with item
  // 12 shown, a change to item 15 is ignored and a change to 12 is printed again. The second test
  // is needed because with nothing selected the stored ID is itself the invalid one and would
  // match.
  if (itemID != shown || itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyTreeView->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid subject hierarchy";
    return;
  }
  std::stringstream info;
  shNode->PrintItem(itemID, info, vtkIndent(0));
  d->SubjectHierarchyItemInfoLabel->setText(QString::fromStdString(info.str()));
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::onCurrentNodeChanged(vtkKSDLNode* newCurrentNode)
{
  Q_D(qTarnelDataModuleWidget);
  vtkKSDLTransformableNode* transformable = vtkKSDLTransformableNode::SafeDownCast(newCurrentNode);
  vtkKSDLTransformNode* parent = transformable ? transformable->GetParentTransformNode() : nullptr;
  // Hardening is offered only to a node that has a parent transform, and then only if the node
  // accepts non-linear transforms or the transform to world is linear. A node that takes linear
  // transforms only, under a warping one, gets no such action.
  if (parent && (transformable->CanApplyNonLinearTransforms() || parent->IsTransformToWorldLinear()))
  {
    d->TransformKSDLTreeView->prependNodeMenuAction(d->HardenTransformAction);
  }
  else
  {
    d->TransformKSDLTreeView->removeNodeMenuAction(d->HardenTransformAction);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::insertTransformNode()
{
  Q_D(qTarnelDataModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  // vtkNew drops its reference at the end of the method; the node lives on through the reference
  // that the scene takes in AddNode().
  vtkNew<vtkKSDLLinearTransformNode> transform;
  scene->AddNode(transform);
  vtkKSDLNode* current = d->TransformKSDLTreeView->currentNode();
  // A selected transform becomes the parent of the new one. With any other node selected, or none,
  // the new transform is left without a parent, and the selected node is not moved under it.
  if (current && current->IsA("vtkKSDLTransformNode"))
  {
    transform->SetAndObserveTransformNodeID(current->GetID());
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::hardenTransformOnCurrentNode()
{
  Q_D(qTarnelDataModuleWidget);
  vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(d->TransformKSDLTreeView->currentNode());
  // The menu is adjusted only when the current node changes, so the action can still be there
  // after the parent was removed, for instance by a previous hardening. The parent is therefore
  // checked again.
  if (!node || !node->GetParentTransformNode())
  {
    return;
  }
  // A refused hardening keeps the node under its transform; the user is
  // told why (a transform holding NaN, a singular one under a volume).
  const QString refusal = QString::fromStdString(node->GetHardenTransformRefusal());
  // An empty refusal means no objection, and only then is HardenTransform() called, so a refused
  // node is not touched. The code below handles both a refusal with a reason and a hardening that
  // failed without one, where the message points to the log.
  if (refusal.isEmpty() && node->HardenTransform())
  {
    return;
  }
  const QString name = QString::fromUtf8(node->GetName() ? node->GetName() : "");
  // The two-argument form of arg() fills both places in one pass, so a node name that itself
  // contains %2 is shown as it is and does not swallow the reason.
  QMessageBox* box = new QMessageBox(QMessageBox::Warning, tr("Harden transform"),
    refusal.isEmpty() ? tr("Cannot harden the transform onto \"%1\". See the application log for details.").arg(name)
                      : tr("Cannot harden the transform onto \"%1\": %2.").arg(name, refusal),
    QMessageBox::Ok, this);
  qTarnelApplication::runModal(box);
  // The box is a child of this widget and would otherwise stay in memory until the panel is
  // destroyed; it is deleted once control is back in the event loop.
  box->deleteLater();
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleWidget::onHelpButtonClicked()
{
  Q_D(qTarnelDataModuleWidget);
  if (d->HelpButtonClickCounter >= 2)
  {
    d->HelpButtonClickCounter = 0;
  }
  // The counter advances only when a hint was really shown. Three successful clicks pass false,
  // true and false: the counter goes 0 to 1, 1 to 2, then is reset and goes to 1 again. After an
  // unsuccessful click the next one tries again with the same argument.
  if (d->SubjectHierarchyTreeView->showContextMenuHint(d->HelpButtonClickCounter > 0))
  {
    ++d->HelpButtonClickCounter;
  }
}
