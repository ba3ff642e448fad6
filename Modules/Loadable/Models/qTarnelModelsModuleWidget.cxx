/*
 * Shows the models and folders of a scene in a tree and keeps the sections below it in step with
 * the selection. A selection change in the tree goes to
 * setDisplaySelectionFromSubjectHierarchyItems, which feeds the information and display sections;
 * when the display section reports another display node, onDisplayNodeChanged refreshes clipping
 * and the color legend. User edits travel the other way, from the slots into the current model
 * display node. The child widgets are shared through the private object and exist once setup has
 * run. Subject hierarchy events are observed just between enter and exit.
 */
#include "qTarnelModelsModuleWidget.h"

#include <vtkTarnelModelsLogic.h>

#include <qKSDLModelDisplayNodeWidget.h>

#include <qKSDLColorLegendDisplayNodeWidget.h>
#include <vtkTarnelColorLogic.h>

#include <qKSDLSortFilterSubjectHierarchyProxyModel.h>
#include <qKSDLSubjectHierarchyModel.h>
#include <qKSDLSubjectHierarchyTreeView.h>

#include <qKSDLClipNodeDisplayWidget.h>
#include <qKSDLClipNodeWidget.h>
#include <qKSDLModelInfoWidget.h>
#include <qKSDLNodeComboBox.h>

#include <ctkCollapsibleButton.h>
#include <ctkCollapsibleGroupBox.h>
#include <ctkExpandableWidget.h>
#include <ctkSearchBox.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLClipNode.h>
#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLFolderDisplayNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

//-----------------------------------------------------------------------------
class qTarnelModelsModuleWidgetPrivate
{
public:
  // Creates the child widgets, stacks them in the panel and wires up the scene and the two
  // visibility buttons. It has to run before anything else uses the pointers below, and once per
  // panel, as a second run would build a second set of widgets.
  void setupUi(qTarnelModelsModuleWidget* widget);
  /// The model display node the display section shows (none for a folder).
  vtkKSDLModelDisplayNode* modelDisplayNode() const
  {
    // Gives null before setupUi has run as well as when the display section has no model display
    // node, so callers need a single null test.
    return this->ModelDisplayWidget ? this->ModelDisplayWidget->ksdlModelDisplayNode() : nullptr;
  }

  // Plain pointers, null until setupUi fills them. The widgets are created with Qt parents, which
  // delete them, so nothing here may delete them too.
  ctkExpandableWidget* ResizableFrame = nullptr;
  ctkSearchBox* FilterModelSearchBox = nullptr;
  QPushButton* hideAllModelsButton = nullptr;
  QPushButton* showAllModelsButton = nullptr;
  qKSDLSubjectHierarchyTreeView* SubjectHierarchyTreeView = nullptr;
  ctkCollapsibleButton* InformationButton = nullptr;
  qKSDLModelInfoWidget* KSDLModelInfoWidget = nullptr;
  ctkCollapsibleButton* DisplayButton = nullptr;
  qKSDLModelDisplayNodeWidget* ModelDisplayWidget = nullptr;
  ctkCollapsibleGroupBox* ColorLegendCollapsibleGroupBox = nullptr;
  qKSDLColorLegendDisplayNodeWidget* ColorLegendDisplayNodeWidget = nullptr;
  ctkCollapsibleButton* ClippingButton = nullptr;
  QLabel* ClipModelsNodeComboBoxLabel = nullptr;
  qKSDLNodeComboBox* ClipModelsNodeComboBox = nullptr;
  qKSDLClipNodeDisplayWidget* KSDLClipNodeDisplayWidget = nullptr;
  qKSDLClipNodeWidget* KSDLClipNodeWidget = nullptr;
  /// The subject hierarchy observed while the module is entered.
  vtkWeakPointer<vtkKSDLSubjectHierarchyNode> ObservedSubjectHierarchy;
};

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidgetPrivate::setupUi(qTarnelModelsModuleWidget* widget)
{
  const char* context = "qTarnelModelsModuleWidget";
  widget->setWindowTitle(QCoreApplication::translate(context, "Models"));
  // Passing the widget to the constructor installs this layout on the panel; the sections are
  // added to it from top to bottom.
  QVBoxLayout* layout = new QVBoxLayout(widget);
  layout->setObjectName("verticalLayout");
  layout->setContentsMargins(0, 0, 0, 0);

  // The tree and its filter row share this frame, which the user can stretch vertically; enter()
  // sets just the tree's minimum height.
  this->ResizableFrame = new ctkExpandableWidget(widget);
  this->ResizableFrame->setObjectName("ResizableFrame");
  this->ResizableFrame->setOrientations(Qt::Vertical);
  this->ResizableFrame->setSizeGripInside(false);
  QVBoxLayout* frameLayout = new QVBoxLayout(this->ResizableFrame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  // Has no parent yet: addLayout below hands it to the frame's layout, which then owns it.
  QHBoxLayout* filterLayout = new QHBoxLayout();
  this->FilterModelSearchBox = new ctkSearchBox(this->ResizableFrame);
  this->FilterModelSearchBox->setObjectName("FilterModelSearchBox");
  this->FilterModelSearchBox->setPlaceholderText(QCoreApplication::translate(context, "Filter by name..."));
  this->FilterModelSearchBox->setShowSearchIcon(true);
  filterLayout->addWidget(this->FilterModelSearchBox);
  this->hideAllModelsButton = new QPushButton(this->ResizableFrame);
  this->hideAllModelsButton->setObjectName("hideAllModelsButton");
  this->hideAllModelsButton->setToolTip(
    QCoreApplication::translate(context, "Turn the visibility off on all models (does not include hierarchies)"));
  this->hideAllModelsButton->setIcon(QIcon(":/Icons/Small/TarnelInvisible.png"));
  filterLayout->addWidget(this->hideAllModelsButton);
  this->showAllModelsButton = new QPushButton(this->ResizableFrame);
  this->showAllModelsButton->setObjectName("showAllModelsButton");
  this->showAllModelsButton->setToolTip(
    QCoreApplication::translate(context, "Turns visibility on for all models (does not include hierarchies)"));
  this->showAllModelsButton->setIcon(QIcon(":/Icons/Small/TarnelVisible.png"));
  filterLayout->addWidget(this->showAllModelsButton);
  frameLayout->addLayout(filterLayout);
  this->SubjectHierarchyTreeView = new qKSDLSubjectHierarchyTreeView(this->ResizableFrame);
  this->SubjectHierarchyTreeView->setObjectName("SubjectHierarchyTreeView");
  this->SubjectHierarchyTreeView->setDragDropMode(QAbstractItemView::InternalMove);
  this->SubjectHierarchyTreeView->setIndentation(12);
  this->SubjectHierarchyTreeView->setEditMenuActionVisible(false);
  // Several items can be selected at once, which is why the selection slots take a list of ids and
  // not a single one.
  this->SubjectHierarchyTreeView->setMultiSelection(true);
  this->SubjectHierarchyTreeView->setHideChildNodeTypes(QStringList() << "vtkKSDLAnnotationNode");
  frameLayout->addWidget(this->SubjectHierarchyTreeView);
  layout->addWidget(this->ResizableFrame);

  this->InformationButton = new ctkCollapsibleButton(widget);
  this->InformationButton->setObjectName("InformationButton");
  this->InformationButton->setText(QCoreApplication::translate(context, "Information"));
  // Starts closed, so the information widget is given no model until the user opens the section.
  // The signal for this change is connected later, in setup, so no slot runs here.
  this->InformationButton->setCollapsed(true);
  QVBoxLayout* infoLayout = new QVBoxLayout(this->InformationButton);
  this->KSDLModelInfoWidget = new qKSDLModelInfoWidget(this->InformationButton);
  this->KSDLModelInfoWidget->setObjectName("KSDLModelInfoWidget");
  infoLayout->addWidget(this->KSDLModelInfoWidget);
  layout->addWidget(this->InformationButton);

  this->DisplayButton = new ctkCollapsibleButton(widget);
  this->DisplayButton->setObjectName("DisplayButton");
  this->DisplayButton->setText(QCoreApplication::translate(context, "Display"));
  QVBoxLayout* displayLayout = new QVBoxLayout(this->DisplayButton);
  this->ModelDisplayWidget = new qKSDLModelDisplayNodeWidget(this->DisplayButton);
  this->ModelDisplayWidget->setObjectName("ModelDisplayWidget");
  // Shows the button whose click leads to onClippingConfigurationButtonClicked, which opens the
  // clipping section further down.
  this->ModelDisplayWidget->setClippingConfigurationButtonVisible(true);
  displayLayout->addWidget(this->ModelDisplayWidget);
  this->ColorLegendCollapsibleGroupBox = new ctkCollapsibleGroupBox(this->DisplayButton);
  this->ColorLegendCollapsibleGroupBox->setObjectName("ColorLegendCollapsibleGroupBox");
  this->ColorLegendCollapsibleGroupBox->setTitle(QCoreApplication::translate(context, "Color Legend"));
  this->ColorLegendCollapsibleGroupBox->setToolTip(
    QCoreApplication::translate(context, "Color legend for the Color Table selected in Scalars section."));
  QVBoxLayout* legendLayout = new QVBoxLayout(this->ColorLegendCollapsibleGroupBox);
  this->ColorLegendDisplayNodeWidget = new qKSDLColorLegendDisplayNodeWidget(this->ColorLegendCollapsibleGroupBox);
  this->ColorLegendDisplayNodeWidget->setObjectName("ColorLegendDisplayNodeWidget");
  legendLayout->addWidget(this->ColorLegendDisplayNodeWidget);
  // Collapsed before setup connects the toggled signal. An open box would stand for a legend that
  // may not exist yet, since legends are created when the user opens it.
  this->ColorLegendCollapsibleGroupBox->setCollapsed(true);
  displayLayout->addWidget(this->ColorLegendCollapsibleGroupBox);
  layout->addWidget(this->DisplayButton);

  this->ClippingButton = new ctkCollapsibleButton(widget);
  this->ClippingButton->setObjectName("ClippingButton");
  this->ClippingButton->setText(QCoreApplication::translate(context, "Clipping"));
  QGridLayout* clippingLayout = new QGridLayout(this->ClippingButton);
  this->ClipModelsNodeComboBoxLabel =
    new QLabel(QCoreApplication::translate(context, "Clip node:"), this->ClippingButton);
  this->ClipModelsNodeComboBoxLabel->setObjectName("ClipModelsNodeComboBoxLabel");
  clippingLayout->addWidget(this->ClipModelsNodeComboBoxLabel, 0, 0);
  this->ClipModelsNodeComboBox = new qKSDLNodeComboBox(this->ClippingButton);
  this->ClipModelsNodeComboBox->setObjectName("ClipModelsNodeComboBox");
  this->ClipModelsNodeComboBox->setNodeTypes(QStringList() << "vtkKSDLClipNode");
  // Clip nodes flagged as hidden are listed too, so a model's clip node can be shown as the
  // current one even when it is hidden elsewhere.
  this->ClipModelsNodeComboBox->setShowHidden(true);
  // Choosing no node reaches onClipModelsNodeChanged as null, which detaches the clip node from
  // the model.
  this->ClipModelsNodeComboBox->setNoneEnabled(true);
  this->ClipModelsNodeComboBox->setAddEnabled(true);
  this->ClipModelsNodeComboBox->setRemoveEnabled(true);
  this->ClipModelsNodeComboBox->setRenameEnabled(true);
  this->ClipModelsNodeComboBox->setInteractionNodeSingletonTag(QString());
  clippingLayout->addWidget(this->ClipModelsNodeComboBox, 0, 1);
  this->KSDLClipNodeDisplayWidget = new qKSDLClipNodeDisplayWidget(this->ClippingButton);
  this->KSDLClipNodeDisplayWidget->setObjectName("KSDLClipNodeDisplayWidget");
  // Placed in row 1, column 0, spanning one row and both columns, below the label and selector of
  // row 0.
  clippingLayout->addWidget(this->KSDLClipNodeDisplayWidget, 1, 0, 1, 2);
  this->KSDLClipNodeWidget = new qKSDLClipNodeWidget(this->ClippingButton);
  this->KSDLClipNodeWidget->setObjectName("KSDLClipNodeWidget");
  clippingLayout->addWidget(this->KSDLClipNodeWidget, 2, 0, 1, 2);
  layout->addWidget(this->ClippingButton);
  // The expanding spacer takes up spare height, so the sections stay packed at the top when they
  // are collapsed.
  layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  // Five child widgets follow the panel's scene through these connections. The information and
  // clip display widgets are not among them; they are handed nodes directly. Signatures in SIGNAL
  // and SLOT are matched as text at run time, so a renamed slot shows up as a warning and a dead
  // connection, not as a build error.
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ModelDisplayWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->SubjectHierarchyTreeView,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ColorLegendDisplayNodeWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ClipModelsNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->KSDLClipNodeWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(this->showAllModelsButton, SIGNAL(clicked()), widget, SLOT(showAllModels()));
  QObject::connect(this->hideAllModelsButton, SIGNAL(clicked()), widget, SLOT(hideAllModels()));
}

//-----------------------------------------------------------------------------
qTarnelModelsModuleWidget::qTarnelModelsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelModelsModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelModelsModuleWidget::~qTarnelModelsModuleWidget()
{
  Q_D(qTarnelModelsModuleWidget);
  // The weak pointer is null if the node has already been deleted, in which case there is nothing
  // left to disconnect.
  if (d->ObservedSubjectHierarchy)
  {
    this->qvtkDisconnect(d->ObservedSubjectHierarchy);
  }
  // Done here in the body because the private object and the child widgets still exist: d_ptr is
  // released after the body ends, and QWidget deletes the children later still. The call does
  // nothing when the scene is already null.
  this->setKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::setup()
{
  Q_D(qTarnelModelsModuleWidget);
  // Comes first, because every line below dereferences a widget that this call creates.
  d->setupUi(this);
  d->ModelDisplayWidget->setEnabled(false);

  qKSDLSubjectHierarchyTreeView* tree = d->SubjectHierarchyTreeView;
  // Limits the tree to models and folders; annotation nodes were set as hidden child types in
  // setupUi.
  tree->setNodeTypes(QStringList() << "vtkKSDLModelNode"
                                   << "vtkKSDLFolderDisplayNode");
  tree->setIdColumnVisible(false);
  tree->setTransformColumnVisible(false);
  // Only actions of the named plug-ins are allowed in this tree. The names are plain strings and
  // have to match those of the plug-ins exactly.
  tree->setPluginAllowList(QStringList() << "Models"
                                         << "Folder"
                                         << "Opacity"
                                         << "Visibility");
  tree->setSelectRoleSubMenuVisible(false);
  tree->expandToDepth(4);
  // Editing starts on a double click or the platform's edit key, so a single click just selects.
  tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

  // The main path from the tree to the other sections: each selection change arrives here as the
  // list of selected ids.
  connect(tree, SIGNAL(currentItemsChanged(QList<vtkIdType>)), this,
    SLOT(setDisplaySelectionFromSubjectHierarchyItems(QList<vtkIdType>)));
  // The search text goes straight to the proxy model the tree has now, without passing through
  // this class. If that model were replaced later, this connection would have to be made again.
  connect(d->FilterModelSearchBox, SIGNAL(textChanged(QString)), tree->sortFilterProxyModel(),
    SLOT(setNameFilter(QString)));
  connect(d->InformationButton, SIGNAL(contentsCollapsed(bool)), this, SLOT(onInformationSectionCollapsed(bool)));
  connect(d->ClipModelsNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onClipModelsNodeChanged(vtkKSDLNode*)));
  connect(d->ModelDisplayWidget, SIGNAL(clippingToggled(bool)), this, SLOT(onClipSelectedModelToggled(bool)));
  connect(d->ModelDisplayWidget, SIGNAL(clippingConfigurationButtonClicked()), this,
    SLOT(onClippingConfigurationButtonClicked()));
  // Links the display section to the clipping and legend sections, which have no selection
  // handling of their own.
  connect(d->ModelDisplayWidget, SIGNAL(displayNodeChanged()), this, SLOT(onDisplayNodeChanged()));
  connect(d->ColorLegendCollapsibleGroupBox, SIGNAL(toggled(bool)), this,
    SLOT(onColorLegendCollapsibleGroupBoxToggled(bool)));

  this->Superclass::setup();
  // Gives the sections a consistent start. With no display node, clipping is disabled and the
  // color legend is collapsed and disabled.
  this->onDisplayNodeChanged();
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::setKSDLScene(vtkKSDLScene* scene)
{
  // Setting the current scene again is a no-op, so repeated calls do not make the superclass
  // handle the same scene twice.
  if (scene == this->ksdlScene())
  {
    return;
  }
  this->Superclass::setKSDLScene(scene);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::enter()
{
  Q_D(qTarnelModelsModuleWidget);
  qKSDLSubjectHierarchyTreeView* tree = d->SubjectHierarchyTreeView;
  if (tree)
  {
    // As tall as the shown items (three header heights when empty), never
    // more than half the panel.
    const int headerHeight = tree->header()->sizeHint().height();
    const int displayed = tree->displayedItemCount();
    int wanted = headerHeight * 3;
    if (displayed > 0)
    {
      // The height of row 0 stands for all rows. With a header of 20, rows of 18 and 5 items this
      // gives 20 + 5 * 18 + 2 = 112; an empty tree would get 60.
      wanted = headerHeight + displayed * tree->sizeHintForRow(0) + 2;
    }
    // The cap uses the panel's size hint, not its current size: with a hint of 600 the minimum
    // stops at 300, however many items there are. It is a minimum only, so the tree can still
    // grow.
    tree->setMinimumHeight(std::min(wanted, this->sizeHint().height() / 2));

    vtkKSDLSubjectHierarchyNode* shNode = tree->subjectHierarchyNode();
    if (shNode)
    {
      // Entering again with the node already observed must not connect a second time, or one
      // change would run the slot twice. If the hierarchy was replaced, the old node is released
      // before the new one is observed.
      if (d->ObservedSubjectHierarchy != shNode)
      {
        if (d->ObservedSubjectHierarchy)
        {
          this->qvtkDisconnect(d->ObservedSubjectHierarchy);
        }
        // Both item events, general and display changes, lead to the same slot, which refreshes
        // the sections when a selected item is concerned.
        this->qvtkConnect(shNode, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent, this,
          SLOT(onSubjectHierarchyItemModified(vtkObject*, void*)));
        this->qvtkConnect(shNode, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemDisplayModifiedEvent, this,
          SLOT(onSubjectHierarchyItemModified(vtkObject*, void*)));
        d->ObservedSubjectHierarchy = shNode;
      }
    }
    else
    {
      // Logged but not fatal: the panel is still entered, without following item changes.
      qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    }
  }
  this->Superclass::enter();
  // Runs just when the tree has no current node, so a selection made earlier, for instance through
  // setEditedNode, is kept. Without any model in the tree nothing is selected.
  if (tree && !tree->currentNode())
  {
    if (vtkKSDLNode* model = tree->findFirstNodeByClass("vtkKSDLModelNode"))
    {
      tree->setCurrentNode(model);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::exit()
{
  Q_D(qTarnelModelsModuleWidget);
  // Looked up for the error message below; the disconnection relies on the recorded node, since
  // the tree may show another hierarchy by now.
  vtkKSDLSubjectHierarchyNode* shNode =
    d->SubjectHierarchyTreeView ? d->SubjectHierarchyTreeView->subjectHierarchyNode() : nullptr;
  if (d->ObservedSubjectHierarchy)
  {
    this->qvtkDisconnect(d->ObservedSubjectHierarchy);
    // Must be cleared along with the disconnection. Otherwise the next enter() would find the same
    // node recorded, skip connecting, and item changes would go unnoticed.
    d->ObservedSubjectHierarchy = nullptr;
  }
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
  }
  this->Superclass::exit();
}

//-----------------------------------------------------------------------------
bool qTarnelModelsModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  // The result tells the caller whether this panel could select the node. Role and context have no
  // influence on it.
  Q_D(qTarnelModelsModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  if (!node || !d->SubjectHierarchyTreeView)
  {
    return false;
  }
  // Models and folders are items of the tree themselves, so they can be selected directly.
  if (vtkKSDLModelNode::SafeDownCast(node) || vtkKSDLFolderDisplayNode::SafeDownCast(node))
  {
    d->SubjectHierarchyTreeView->setCurrentNode(node);
    return true;
  }
  if (vtkKSDLModelDisplayNode* display = vtkKSDLModelDisplayNode::SafeDownCast(node))
  {
    // A display node is not listed in the tree, so the model that owns it is selected instead. One
    // attached to no model, or to another kind of displayable node, falls through to false.
    if (vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(display->GetDisplayableNode()))
    {
      d->SubjectHierarchyTreeView->setCurrentNode(model);
      return true;
    }
  }
  return false;
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::setDisplaySelectionFromSubjectHierarchyItems(QList<vtkIdType> itemIDs)
{
  Q_D(qTarnelModelsModuleWidget);
  vtkKSDLSubjectHierarchyNode* shNode =
    d->SubjectHierarchyTreeView ? d->SubjectHierarchyTreeView->subjectHierarchyNode() : nullptr;
  // Leaves the sections as they were, since without the hierarchy the ids cannot be resolved to
  // nodes.
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  vtkKSDLNode* dataNode = nullptr;
  // A selection consisting of just the scene item counts as no node. With ids 7 and 9 selected,
  // the information section gets the node of 7 and the display section gets both ids.
  if (!itemIDs.isEmpty() && !(itemIDs.size() == 1 && itemIDs.first() == shNode->GetSceneItemID()))
  {
    dataNode = shNode->GetItemDataNode(itemIDs.first());
  }
  // A collapsed information section is given null, which spares it measuring a mesh nobody sees;
  // opening it calls this method again to fill it in.
  d->KSDLModelInfoWidget->setKSDLModelNode(d->InformationButton->collapsed() ? nullptr : dataNode);
  // Passes the list on unfiltered, even when it is empty, so the display section can drop its
  // previous items. Clipping and legend follow through its displayNodeChanged signal.
  d->ModelDisplayWidget->setCurrentSubjectHierarchyItemIDs(itemIDs);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::onSubjectHierarchyItemModified(vtkObject* caller, void* callData)
{
  Q_D(qTarnelModelsModuleWidget);
  Q_UNUSED(caller);
  // Only a change of a selected item concerns the sections: the others
  // (every item of the scene reports its changes here) would make the
  // information section measure the selected mesh again for nothing.
  const QList<vtkIdType> selected = d->SubjectHierarchyTreeView->currentItems();
  // The event data is read as a pointer to the changed item's id, so the slot may be connected
  // only to events that carry one or carry nothing.
  const vtkIdType itemID =
    callData ? *reinterpret_cast<vtkIdType*>(callData) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  // With item 7 selected, a change of item 9 is ignored and a change of 7 refreshes. An event
  // without an id also refreshes, because it cannot be ruled out that it concerns the selection.
  if (itemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID && !selected.contains(itemID))
  {
    return;
  }
  this->setDisplaySelectionFromSubjectHierarchyItems(selected);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::onInformationSectionCollapsed(bool collapsed)
{
  Q_D(qTarnelModelsModuleWidget);
  // While closed the section received null, so opening it has to send the current selection again.
  // Closing changes nothing at once; the shown model is dropped at the next selection update.
  if (!collapsed)
  {
    this->setDisplaySelectionFromSubjectHierarchyItems(d->SubjectHierarchyTreeView->currentItems());
  }
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::onDisplayNodeChanged()
{
  Q_D(qTarnelModelsModuleWidget);
  vtkKSDLModelDisplayNode* node = d->modelDisplayNode();
  // A missing display node and a display node without a clip node both end in null here, yet the
  // first disables the whole clipping section and the second just the clip node editor.
  vtkKSDLClipNode* clipNode = node ? node->GetClipNode() : nullptr;
  d->ClippingButton->setEnabled(node != nullptr);
  {
    // Signals are held back while the widget is filled from the node, so that showing a value is
    // not taken for a user edit. The blocker lifts this at the end of its braces.
    QSignalBlocker blocker(d->KSDLClipNodeDisplayWidget);
    d->KSDLClipNodeDisplayWidget->setKSDLDisplayNode(node);
  }
  {
    // Essential for the selector: without it setCurrentNode could emit currentNodeChanged, and
    // onClipModelsNodeChanged would write to the display node in the middle of this refresh.
    QSignalBlocker blocker(d->ClipModelsNodeComboBox);
    d->ClipModelsNodeComboBox->setEnabled(node != nullptr);
    d->ClipModelsNodeComboBox->setCurrentNode(clipNode);
  }
  {
    QSignalBlocker blocker(d->KSDLClipNodeWidget);
    d->KSDLClipNodeWidget->setEnabled(clipNode != nullptr);
    d->KSDLClipNodeWidget->setKSDLClipNode(clipNode);
  }
  vtkKSDLColorLegendDisplayNode* legend = node ? vtkTarnelColorLogic::GetColorLegendDisplayNode(node) : nullptr;
  d->ColorLegendDisplayNodeWidget->setKSDLColorLegendDisplayNode(legend);
  // Closing the box keeps it from standing open without a legend after a switch to another model.
  // The toggled slot returns at once on closing, so this creates nothing. When a legend exists,
  // the box stays as the user left it.
  if (!legend)
  {
    d->ColorLegendCollapsibleGroupBox->setCollapsed(true);
  }
  // A legend describes a color table, so the box can be used only when there is both a display
  // node and a color node on it.
  d->ColorLegendCollapsibleGroupBox->setEnabled(node && node->GetColorNode());
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::onClipModelsNodeChanged(vtkKSDLNode* node)
{
  Q_D(qTarnelModelsModuleWidget);
  // Null for an empty selection, which the lines below treat as removing the clip node.
  vtkKSDLClipNode* clipNode = vtkKSDLClipNode::SafeDownCast(node);
  if (vtkKSDLModelDisplayNode* display = d->modelDisplayNode())
  {
    // Nodes are linked by id, and a null id removes the link. Without a current display node the
    // choice is not stored on any model.
    display->SetAndObserveClipNodeID(clipNode ? clipNode->GetID() : nullptr);
  }
  // Runs with or without a display node, so the editor shows the same clip node as the selector.
  d->KSDLClipNodeWidget->setKSDLClipNode(clipNode);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::onClipSelectedModelToggled(bool on)
{
  Q_D(qTarnelModelsModuleWidget);
  if (vtkKSDLModelDisplayNode* display = d->modelDisplayNode())
  {
    // The value returned by StartModify has to go back to EndModify, so that a modification
    // already in progress is restored and not ended early. Keep the two paired: no return may come
    // between them.
    const int wasModifying = display->StartModify();
    display->SetClipping(on ? 1 : 0);
    display->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::onClippingCapVisibilityToggled(bool on)
{
  Q_D(qTarnelModelsModuleWidget);
  if (vtkKSDLModelDisplayNode* display = d->modelDisplayNode())
  {
    const int wasModifying = display->StartModify();
    // Written to the current display node alone; the panel keeps no copy of the setting.
    display->SetClippingCapSurface(on);
    display->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::onClippingCapOpacityChanged(double opacity)
{
  Q_D(qTarnelModelsModuleWidget);
  // With no display node the new opacity is dropped. The value is passed on as received, without a
  // range check here.
  if (vtkKSDLModelDisplayNode* display = d->modelDisplayNode())
  {
    const int wasModifying = display->StartModify();
    display->SetClippingCapOpacity(opacity);
    display->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::onClippingOutlineVisibilityToggled(bool on)
{
  Q_D(qTarnelModelsModuleWidget);
  // The outline is a separate setting from the cap surface, so switching one leaves the other
  // unchanged.
  if (vtkKSDLModelDisplayNode* display = d->modelDisplayNode())
  {
    const int wasModifying = display->StartModify();
    display->SetClippingOutline(on);
    display->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::onClippingConfigurationButtonClicked()
{
  Q_D(qTarnelModelsModuleWidget);
  // Opened before scrolling, because a collapsed section takes up just its header and the scroll
  // would aim at that.
  d->ClippingButton->setCollapsed(false);
  // In a QScrollArea the content widget sits in the viewport, which sits in the area. Climbing
  // three parents therefore finds the area when this panel lies directly inside the content
  // widget.
  QWidget* parent = this->parentWidget();
  parent = parent ? parent->parentWidget() : nullptr;
  parent = parent ? parent->parentWidget() : nullptr;
  // With any other nesting, or too few parents, the cast gives null: the section still opens, but
  // nothing scrolls.
  if (QScrollArea* scrollArea = qobject_cast<QScrollArea*>(parent))
  {
    // Keeps a margin of 50 pixels around the section in both directions.
    scrollArea->ensureWidgetVisible(d->ClippingButton, 50, 50);
  }
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::onColorLegendCollapsibleGroupBoxToggled(bool on)
{
  Q_D(qTarnelModelsModuleWidget);
  // Closing the box leaves an existing legend and its visibility untouched; it is also the path
  // taken when onDisplayNodeChanged collapses the box.
  if (!on)
  {
    return;
  }
  vtkKSDLModelDisplayNode* display = d->modelDisplayNode();
  vtkKSDLColorLegendDisplayNode* legend = display ? vtkTarnelColorLogic::GetColorLegendDisplayNode(display) : nullptr;
  // A legend is created just for a display node that has none, so opening the box repeatedly does
  // not add more, and an existing legend keeps its visibility.
  if (display && !legend)
  {
    vtkTarnelModelsLogic* logic = vtkTarnelModelsLogic::SafeDownCast(this->logic());
    vtkKSDLApplicationLogic* appLogic = logic ? logic->GetKSDLApplicationLogic() : nullptr;
    if (appLogic)
    {
      // Rendering is paused across both creating and hiding the legend, so that it does not flash
      // up in a view in between.
      appLogic->PauseRender();
    }
    legend = vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(display);
    if (legend)
    {
      // A legend made by opening the section stays hidden until asked for.
      legend->SetVisibility(0);
    }
    // Tests the same pointer as the pause above, so every pause is matched by one resume, even
    // when no legend could be created. An early return added in between would leave rendering
    // paused.
    if (appLogic)
    {
      appLogic->ResumeRender();
    }
  }
  // Also reached with null, when there is no display node or creation failed; the editor then lets
  // go of the legend it showed before.
  d->ColorLegendDisplayNodeWidget->setKSDLColorLegendDisplayNode(legend);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::hideAllModels()
{
  // Handled by the logic and not by the tree, so neither the selection nor the name filter narrows
  // it. With no models logic set, the button does nothing.
  if (vtkTarnelModelsLogic* logic = vtkTarnelModelsLogic::SafeDownCast(this->logic()))
  {
    logic->SetAllModelsVisibility(0);
  }
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::showAllModels()
{
  if (vtkTarnelModelsLogic* logic = vtkTarnelModelsLogic::SafeDownCast(this->logic()))
  {
    // Does not restore the state before hiding: the same value is requested for all models,
    // including those hidden one by one earlier.
    logic->SetAllModelsVisibility(1);
  }
}
