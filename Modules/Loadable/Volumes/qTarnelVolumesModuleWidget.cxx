/*
 * Builds the panel of the Volumes module and keeps its sections in step with the volume selected
 * in a tree. The tree's current node is the central state: its change signal feeds the information
 * and display widgets directly and then runs updateWidgetFromKSDL for the colour legend, the
 * enabled sections and the conversion row. Conversion between scalar and label map volumes either
 * fills a chosen node or replaces the source. A colour legend node is created only when its
 * section is opened for a volume that has none. The controls exist only after setup has run.
 */
#include "qTarnelVolumesModuleWidget.h"

#include <qTarnelVolumeDisplayWidget.h>

#include <vtkTarnelColorLogic.h>
#include <vtkTarnelVolumesLogic.h>

#include <qKSDLColorLegendDisplayNodeWidget.h>

#include <qKSDLSubjectHierarchyTreeView.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLVolumeInfoWidget.h>

#include <ctkCollapsibleButton.h>
#include <ctkExpandableWidget.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLVolumeDisplayNode.h>

#include <vtkSmartPointer.h>

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qTarnelVolumesModuleWidgetPrivate
{
public:
  // Creates the sections from top to bottom: volume tree, information with the conversion row,
  // display, colour legend. Behaviour other than the passing on of the scene is connected later,
  // in setup.
  void setupUi(QWidget* widget)
  {
    if (widget->objectName().isEmpty())
    {
      widget->setObjectName("qTarnelVolumesModuleWidget");
    }
    const char* context = "qTarnelVolumesModuleWidget";
    widget->resize(417, 552);
    widget->setWindowIcon(QIcon(":/Icons/Volumes.png"));
    widget->setWindowTitle(QCoreApplication::translate(context, "Volumes"));
    QVBoxLayout* verticalLayout_2 = new QVBoxLayout(widget);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    this->ResizableFrame_2 = new ctkExpandableWidget(widget);
    this->ResizableFrame_2->setObjectName("ResizableFrame_2");
    // The tree can be made taller or shorter by its grip, but not wider.
    this->ResizableFrame_2->setOrientations(Qt::Vertical);
    this->ResizableFrame_2->setSizeGripInside(false);
    QVBoxLayout* verticalLayout_10 = new QVBoxLayout(this->ResizableFrame_2);
    verticalLayout_10->setObjectName("verticalLayout_10");
    verticalLayout_10->setSpacing(4);
    verticalLayout_10->setContentsMargins(0, 0, 0, 0);
    this->ActiveVolumeNodeSelector = new qKSDLSubjectHierarchyTreeView(this->ResizableFrame_2);
    this->ActiveVolumeNodeSelector->setObjectName("ActiveVolumeNodeSelector");
    this->ActiveVolumeNodeSelector->setDragDropMode(QAbstractItemView::InternalMove);
    this->ActiveVolumeNodeSelector->setIndentation(12);
    this->ActiveVolumeNodeSelector->setEditMenuActionVisible(false);
    // Several rows can be selected, yet the sections below follow the single current node.
    this->ActiveVolumeNodeSelector->setMultiSelection(true);
    // The tree is limited to volumes, so its current node can be cast to a volume by the slots of
    // this widget.
    this->ActiveVolumeNodeSelector->setNodeTypes(QStringList() << "vtkKSDLVolumeNode");
    this->ActiveVolumeNodeSelector->setIdColumnVisible(false);
    this->ActiveVolumeNodeSelector->setColorColumnVisible(false);
    this->ActiveVolumeNodeSelector->setTransformColumnVisible(false);
    this->ActiveVolumeNodeSelector->setPluginAllowlist(QStringList() << "Volumes"
                                                                     << "Folder"
                                                                     << "Visibility"
                                                                     << "VolumeRendering");
    verticalLayout_10->addWidget(this->ActiveVolumeNodeSelector);
    verticalLayout_2->addWidget(this->ResizableFrame_2);

    this->InfoCollapsibleButton = new ctkCollapsibleButton(widget);
    this->InfoCollapsibleButton->setObjectName("InfoCollapsibleButton");
    this->InfoCollapsibleButton->setText(QCoreApplication::translate(context, "Volume Information"));
    // Starts closed, unlike the display section, which is left open.
    this->InfoCollapsibleButton->setCollapsed(true);
    QVBoxLayout* verticalLayout = new QVBoxLayout(this->InfoCollapsibleButton);
    verticalLayout->setObjectName("verticalLayout");
    this->KSDLVolumeInfoWidget = new qKSDLVolumeInfoWidget(this->InfoCollapsibleButton);
    this->KSDLVolumeInfoWidget->setObjectName("KSDLVolumeInfoWidget");
    verticalLayout->addWidget(this->KSDLVolumeInfoWidget);
    this->ConvertVolumeFrame = new QFrame(this->InfoCollapsibleButton);
    this->ConvertVolumeFrame->setObjectName("ConvertVolumeFrame");
    this->ConvertVolumeFrame->setFrameShape(QFrame::NoFrame);
    this->ConvertVolumeFrame->setFrameShadow(QFrame::Raised);
    QHBoxLayout* horizontalLayout_2 = new QHBoxLayout(this->ConvertVolumeFrame);
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    this->ConvertVolumeLabel =
      new QLabel(QCoreApplication::translate(context, "Convert to LabelMap:"), this->ConvertVolumeFrame);
    this->ConvertVolumeLabel->setObjectName("ConvertVolumeLabel");
    horizontalLayout_2->addWidget(this->ConvertVolumeLabel);
    horizontalLayout_2->addItem(new QSpacerItem(32, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    this->ConvertVolumeTargetSelector = new qKSDLNodeComboBox(this->ConvertVolumeFrame);
    this->ConvertVolumeTargetSelector->setObjectName("ConvertVolumeTargetSelector");
    // Only a starting value: updateWidgetFromKSDL switches the type to the opposite kind of the
    // selected volume.
    this->ConvertVolumeTargetSelector->setNodeTypes(QStringList() << "vtkKSDLLabelMapVolumeNode");
    // The empty choice has a meaning here: convertVolume takes a null node as the order to replace
    // the source, as the text shown for it says.
    this->ConvertVolumeTargetSelector->setNoneEnabled(true);
    this->ConvertVolumeTargetSelector->setNoneDisplay(QCoreApplication::translate(context, "Replace current node"));
    this->ConvertVolumeTargetSelector->setRenameEnabled(true);
    horizontalLayout_2->addWidget(this->ConvertVolumeTargetSelector);
    this->ConvertVolumeButton =
      new QPushButton(QCoreApplication::translate(context, "Convert"), this->ConvertVolumeFrame);
    this->ConvertVolumeButton->setObjectName("ConvertVolumeButton");
    horizontalLayout_2->addWidget(this->ConvertVolumeButton);
    verticalLayout->addWidget(this->ConvertVolumeFrame);
    verticalLayout_2->addWidget(this->InfoCollapsibleButton);

    this->DisplayCollapsibleButton = new ctkCollapsibleButton(widget);
    this->DisplayCollapsibleButton->setObjectName("DisplayCollapsibleButton");
    this->DisplayCollapsibleButton->setText(QCoreApplication::translate(context, "Display"));
    QVBoxLayout* verticalLayout_3 = new QVBoxLayout(this->DisplayCollapsibleButton);
    verticalLayout_3->setObjectName("verticalLayout_3");
    // Gets no scene connection below because it takes the scene from the volume node it is given.
    this->VolumeDisplayWidget = new qTarnelVolumeDisplayWidget(this->DisplayCollapsibleButton);
    this->VolumeDisplayWidget->setObjectName("VolumeDisplayWidget");
    verticalLayout_3->addWidget(this->VolumeDisplayWidget);
    verticalLayout_2->addWidget(this->DisplayCollapsibleButton);

    this->ColorLegendCollapsibleButton = new ctkCollapsibleButton(widget);
    this->ColorLegendCollapsibleButton->setObjectName("ColorLegendCollapsibleButton");
    this->ColorLegendCollapsibleButton->setText(QCoreApplication::translate(context, "Color Legend"));
    this->ColorLegendCollapsibleButton->setEnabled(true);
    this->ColorLegendCollapsibleButton->setCollapsed(true);
    QGridLayout* gridLayout_2 = new QGridLayout(this->ColorLegendCollapsibleButton);
    gridLayout_2->setObjectName("gridLayout_2");
    this->ColorLegendDisplayNodeWidget = new qKSDLColorLegendDisplayNodeWidget(this->ColorLegendCollapsibleButton);
    this->ColorLegendDisplayNodeWidget->setObjectName("ColorLegendDisplayNodeWidget");
    this->ColorLegendDisplayNodeWidget->setEnabled(false);
    gridLayout_2->addWidget(this->ColorLegendDisplayNodeWidget, 0, 0, 1, 1);
    verticalLayout_2->addWidget(this->ColorLegendCollapsibleButton);
    // Takes up the spare height, so closed sections stay together at the top instead of spreading
    // out.
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Direct connections run in the order they were made. The tree comes last, so if it changes
    // its current node on receiving the scene, the other widgets already have theirs.
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->KSDLVolumeInfoWidget,
      SLOT(setKSDLScene(vtkKSDLScene*)));
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ConvertVolumeTargetSelector,
      SLOT(setKSDLScene(vtkKSDLScene*)));
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ColorLegendDisplayNodeWidget,
      SLOT(setKSDLScene(vtkKSDLScene*)));
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ActiveVolumeNodeSelector,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }

  // Null until setupUi has run, which is why several methods test the tree before using it. Qt
  // parents own the widgets; these pointers do not.
  ctkExpandableWidget* ResizableFrame_2 = nullptr;
  qKSDLSubjectHierarchyTreeView* ActiveVolumeNodeSelector = nullptr;
  ctkCollapsibleButton* InfoCollapsibleButton = nullptr;
  qKSDLVolumeInfoWidget* KSDLVolumeInfoWidget = nullptr;
  QFrame* ConvertVolumeFrame = nullptr;
  QLabel* ConvertVolumeLabel = nullptr;
  qKSDLNodeComboBox* ConvertVolumeTargetSelector = nullptr;
  QPushButton* ConvertVolumeButton = nullptr;
  ctkCollapsibleButton* DisplayCollapsibleButton = nullptr;
  qTarnelVolumeDisplayWidget* VolumeDisplayWidget = nullptr;
  ctkCollapsibleButton* ColorLegendCollapsibleButton = nullptr;
  qKSDLColorLegendDisplayNodeWidget* ColorLegendDisplayNodeWidget = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelVolumesModuleWidget::qTarnelVolumesModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelVolumesModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelVolumesModuleWidget::~qTarnelVolumesModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleWidget::setup()
{
  Q_D(qTarnelVolumesModuleWidget);
  this->Superclass::setup();
  d->setupUi(this);
  // The information and display widgets are connected ahead of this widget's own slot, so they
  // already hold the new node when updateWidgetFromKSDL runs.
  connect(d->ActiveVolumeNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), d->KSDLVolumeInfoWidget,
    SLOT(setVolumeNode(vtkKSDLNode*)));
  connect(d->ActiveVolumeNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), d->VolumeDisplayWidget,
    SLOT(setKSDLVolumeNode(vtkKSDLNode*)));
  connect(d->ActiveVolumeNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(nodeSelectionChanged(vtkKSDLNode*)));
  // Connected after setupUi has closed the section, so building the form does not trigger the
  // slot.
  connect(d->ColorLegendCollapsibleButton, SIGNAL(contentsCollapsed(bool)), this,
    SLOT(colorLegendCollapsibleButtonCollapsed(bool)));
  d->ConvertVolumeFrame->setVisible(false);
  connect(d->ConvertVolumeButton, SIGNAL(clicked()), this, SLOT(convertVolume()));
  // Brings the sections in line with the present selection, as no change signal may have come
  // since the connections were made.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleWidget::enter()
{
  Q_D(qTarnelVolumesModuleWidget);
  this->Superclass::enter();
  // A selection made earlier is kept on returning to the module. Only when there is none is the
  // first volume found selected, and the change signal then fills the sections.
  if (d->ActiveVolumeNodeSelector && !d->ActiveVolumeNodeSelector->currentNode())
  {
    if (vtkKSDLNode* volume = d->ActiveVolumeNodeSelector->findFirstNodeByClass("vtkKSDLVolumeNode"))
    {
      d->ActiveVolumeNodeSelector->setCurrentNode(volume);
    }
  }
}

//-----------------------------------------------------------------------------
bool qTarnelVolumesModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  // Returns true only when a volume was selected, either the node itself or the one a display node
  // belongs to. Role and context have no influence.
  Q_D(qTarnelVolumesModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  // Also refuses a request that arrives before setup has created the tree.
  if (!node || !d->ActiveVolumeNodeSelector)
  {
    return false;
  }
  if (vtkKSDLVolumeNode::SafeDownCast(node))
  {
    d->ActiveVolumeNodeSelector->setCurrentNode(node);
    return true;
  }
  if (vtkKSDLVolumeDisplayNode* display = vtkKSDLVolumeDisplayNode::SafeDownCast(node))
  {
    // A display node attached to nothing, or to something other than a volume, ends in the false
    // below.
    if (vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(display->GetDisplayableNode()))
    {
      d->ActiveVolumeNodeSelector->setCurrentNode(volume);
      return true;
    }
  }
  return false;
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleWidget::nodeSelectionChanged(vtkKSDLNode* node)
{
  Q_UNUSED(node);
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleWidget::updateWidgetFromKSDL()
{
  // Reads the selection and sets the widgets from it, without changing the volume. It can be
  // called at any time: before setup it returns, and with no volume it disables the three sections
  // and hides the conversion row.
  Q_D(qTarnelVolumesModuleWidget);
  if (!d->ActiveVolumeNodeSelector)
  {
    return;
  }
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(d->ActiveVolumeNodeSelector->currentNode());
  // Looked up but not created here, so merely selecting a volume adds no legend node to the scene.
  vtkKSDLColorLegendDisplayNode* legend = volume ? vtkTarnelColorLogic::GetColorLegendDisplayNode(volume) : nullptr;
  d->ColorLegendDisplayNodeWidget->setKSDLColorLegendDisplayNode(legend);
  if (!legend)
  {
    // Closing the section makes the next opening emit contentsCollapsed(false), the signal on
    // which the legend is created. Left open, it would show an editor without a legend and send no
    // signal.
    d->ColorLegendCollapsibleButton->setCollapsed(true);
  }
  d->InfoCollapsibleButton->setEnabled(volume != nullptr);
  d->DisplayCollapsibleButton->setEnabled(volume != nullptr);
  d->ColorLegendCollapsibleButton->setEnabled(volume != nullptr);
  const QString className = volume ? QString(volume->GetClassName()) : QString();
  // Compares the exact class name rather than using IsA: diffusion volumes are scalar volumes too
  // and would pass IsA, but are not offered for conversion.
  if (className == "vtkKSDLScalarVolumeNode" || className == "vtkKSDLLabelMapVolumeNode")
  {
    const bool toLabels = className == "vtkKSDLScalarVolumeNode";
    d->ConvertVolumeLabel->setText(toLabels ? tr("Convert to label map:") : tr("Convert to scalar volume:"));
    // Offers only nodes of the result type: a scalar volume lists label maps, a label map lists
    // scalar volumes. The casts of the target in convertVolume rely on this.
    d->ConvertVolumeTargetSelector->setNodeTypes(
      QStringList() << (toLabels ? "vtkKSDLLabelMapVolumeNode" : "vtkKSDLScalarVolumeNode"));
    // For a volume named "CT" the base name is "CT_Label".
    d->ConvertVolumeTargetSelector->setBaseName(QString("%1_Label").arg(QString::fromUtf8(volume->GetName())));
    d->ConvertVolumeFrame->setVisible(true);
  }
  else
  {
    d->ConvertVolumeFrame->setVisible(false);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleWidget::convertVolume()
{
  // Works in three steps: find or create the output node, let the logic fill it, and, if no target
  // was chosen, put it in the place of the source or discard it on failure.
  Q_D(qTarnelVolumesModuleWidget);
  vtkKSDLNode* current = d->ActiveVolumeNodeSelector ? d->ActiveVolumeNodeSelector->currentNode() : nullptr;
  // Label maps pass this cast as well, being scalar volumes; the direction is told apart below.
  vtkKSDLScalarVolumeNode* source = vtkKSDLScalarVolumeNode::SafeDownCast(current);
  if (!source)
  {
    qWarning() << Q_FUNC_INFO << " failed: Cannot convert this volume type";
    return;
  }
  vtkTarnelVolumesLogic* logic = vtkTarnelVolumesLogic::SafeDownCast(this->logic());
  if (!logic)
  {
    qWarning() << Q_FUNC_INFO << " failed: Invalid volumes logic";
    return;
  }
  // Falls back on the scene of the source when the widget has none set.
  vtkKSDLScene* scene = this->ksdlScene() ? this->ksdlScene() : source->GetScene();
  const bool toScalar = source->IsA("vtkKSDLLabelMapVolumeNode");
  // Null when the selector stands on its empty entry, or when its node is not a volume.
  vtkKSDLVolumeNode* output = vtkKSDLVolumeNode::SafeDownCast(d->ConvertVolumeTargetSelector->currentNode());
  bool replace = false;
  if (!output)
  {
    replace = true;
    // Lives only inside this block. The output pointer stays valid afterwards because the scene
    // holds its own reference once the node is added.
    vtkSmartPointer<vtkKSDLVolumeNode> created;
    if (toScalar)
    {
      created = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
    }
    else
    {
      created = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
    }
    // The new node takes over the name, the flags, the description and the attributes, so it can
    // stand in for the source. The voxels come later from the logic.
    created->SetName(source->GetName());
    created->SetHideFromEditors(source->GetHideFromEditors());
    created->SetSaveWithScene(source->GetSaveWithScene());
    created->SetSelectable(source->GetSelectable());
    created->SetSingletonTag(source->GetSingletonTag());
    created->SetDescription(source->GetDescription());
    // Attributes are copied one by one by name, which leaves the source's own set unchanged.
    for (const std::string& attribute : source->GetAttributeNames())
    {
      created->SetAttribute(attribute.c_str(), source->GetAttribute(attribute.c_str()));
    }
    // Must come before the conversion, which gets this scene along with the output node.
    scene->AddNode(created);
    output = created;
  }
  vtkKSDLVolumeNode* converted = nullptr;
  if (toScalar)
  {
    // The cast yields null if the output is not of the class the logic expects; no node of another
    // type is passed on.
    converted = logic->CreateScalarVolumeFromVolume(scene, vtkKSDLScalarVolumeNode::SafeDownCast(output), source);
  }
  else
  {
    converted = logic->CreateLabelVolumeFromVolume(scene, vtkKSDLLabelMapVolumeNode::SafeDownCast(output), source);
  }
  // With a chosen target nothing more is done: the source stays in the scene and remains selected,
  // whatever the result.
  if (replace)
  {
    if (!converted)
    {
      // The source is the user's data: it is replaced only by a volume that
      // actually holds the converted voxels.
      qWarning() << Q_FUNC_INFO << " failed: conversion of" << source->GetName() << "failed, the volume is kept";
      // Takes the unfilled node out of the scene again; the output pointer must not be used after
      // this.
      scene->RemoveNode(output);
      return;
    }
    // Selected before the source is removed, so the sections move straight to the new volume. In
    // the reverse order the current node would vanish from under the tree.
    d->ActiveVolumeNodeSelector->setCurrentNode(output);
    // Last step on purpose: the scene gives up its reference here, so the source pointer may be
    // dangling afterwards.
    scene->RemoveNode(source);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModuleWidget::colorLegendCollapsibleButtonCollapsed(bool state)
{
  // Runs when the section is opened or closed. Opening it makes sure that the volume has a legend
  // node and hands it to the editor; closing changes nothing, which also covers the closing done
  // by updateWidgetFromKSDL.
  Q_D(qTarnelVolumesModuleWidget);
  if (state)
  {
    return;
  }
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(d->ActiveVolumeNodeSelector->currentNode());
  // An existing legend is reused with its visibility as it is; only a new one is hidden below.
  vtkKSDLColorLegendDisplayNode* legend = volume ? vtkTarnelColorLogic::GetColorLegendDisplayNode(volume) : nullptr;
  if (volume && !legend)
  {
    vtkKSDLApplicationLogic* appLogic = this->logic() ? this->logic()->GetKSDLApplicationLogic() : nullptr;
    if (appLogic)
    {
      // Holds back rendering until the new legend has been hidden, so it does not flash up in the
      // views. Each pause needs its resume, so no return may be put between the two.
      appLogic->PauseRender();
    }
    legend = vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(volume);
    if (legend)
    {
      // Opening the section is not a request to see the legend: the user turns it on in the
      // editor.
      legend->SetVisibility(false);
    }
    if (appLogic)
    {
      appLogic->ResumeRender();
    }
  }
  // Null when no volume is selected or no legend could be made, which leaves the editor without a
  // node.
  d->ColorLegendDisplayNodeWidget->setKSDLColorLegendDisplayNode(legend);
}
