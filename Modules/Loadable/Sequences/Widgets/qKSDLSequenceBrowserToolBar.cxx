/*
 * Puts the play widget, the seek widget and a browser selector into one tool bar and keeps them on
 * the same browser node. The selector holds the tool bar's only record of the active browser. A
 * scene or node set on the tool bar goes to the selector, whose currentNodeChanged signal carries
 * the choice to both widgets and out of the tool bar.
 */
#include "qKSDLSequenceBrowserToolBar.h"

#include "qKSDLSequenceBrowserPlayWidget.h"
#include "qKSDLSequenceBrowserSeekWidget.h"

#include <vtkKSDLSequenceBrowserNode.h>

#include <qKSDLNodeComboBox.h>

//-----------------------------------------------------------------------------
class qKSDLSequenceBrowserToolBarPrivate
{
public:
  void init(qKSDLSequenceBrowserToolBar* toolBar);
  // The three widgets are created as children of the tool bar, which deletes them; these pointers
  // do not own them.
  qKSDLNodeComboBox* BrowserNodeSelector = nullptr;
  qKSDLSequenceBrowserPlayWidget* PlayWidget = nullptr;
  qKSDLSequenceBrowserSeekWidget* SeekWidget = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserToolBarPrivate::init(qKSDLSequenceBrowserToolBar* toolBar)
{
  this->BrowserNodeSelector = new qKSDLNodeComboBox(toolBar);
  this->BrowserNodeSelector->setObjectName("browserNodeSelector");
  this->BrowserNodeSelector->setNodeTypes(QStringList() << "vtkKSDLSequenceBrowserNode");
  this->BrowserNodeSelector->setNoneEnabled(false);
  this->BrowserNodeSelector->setAddEnabled(false);
  this->BrowserNodeSelector->setRemoveEnabled(false);
  this->BrowserNodeSelector->setRenameEnabled(true);
  this->BrowserNodeSelector->setMaximumWidth(350);
  this->BrowserNodeSelector->setToolTip(qKSDLSequenceBrowserToolBar::tr("Sequence browser"));

  this->PlayWidget = new qKSDLSequenceBrowserPlayWidget(toolBar);
  this->PlayWidget->setObjectName("playWidget");
  this->PlayWidget->setMaximumWidth(450);
  this->SeekWidget = new qKSDLSequenceBrowserSeekWidget(toolBar);
  this->SeekWidget->setObjectName("seekWidget");
  this->SeekWidget->setMinimumWidth(150);
  this->SeekWidget->setMaximumWidth(350);

  // The order of these calls is the order of the widgets in the tool bar.
  toolBar->addWidget(this->PlayWidget);
  toolBar->addWidget(this->SeekWidget);
  toolBar->addWidget(this->BrowserNodeSelector);

  // Slots run in the order they were connected, so both widgets have already been given the new
  // node when activeBrowserNodeChanged goes out.
  QObject::connect(this->BrowserNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this->PlayWidget,
    SLOT(setKSDLSequenceBrowserNode(vtkKSDLNode*)));
  QObject::connect(this->BrowserNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this->SeekWidget,
    SLOT(setKSDLSequenceBrowserNode(vtkKSDLNode*)));
  QObject::connect(this->BrowserNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), toolBar,
    SIGNAL(activeBrowserNodeChanged(vtkKSDLNode*)));
}

//-----------------------------------------------------------------------------
qKSDLSequenceBrowserToolBar::qKSDLSequenceBrowserToolBar(const QString& title, QWidget* parent)
  : Superclass(title, parent)
  , d_ptr(new qKSDLSequenceBrowserToolBarPrivate)
{
  // Called from the constructor body because the QToolBar base must exist before it can become the
  // parent of the widgets.
  d_ptr->init(this);
}

qKSDLSequenceBrowserToolBar::qKSDLSequenceBrowserToolBar(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSequenceBrowserToolBarPrivate)
{
  d_ptr->init(this);
}

qKSDLSequenceBrowserToolBar::~qKSDLSequenceBrowserToolBar() = default;

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserToolBar::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLSequenceBrowserToolBar);
  // The play and seek widgets are given no scene here; they follow through the node the selector
  // reports.
  d->BrowserNodeSelector->setKSDLScene(newScene);
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserToolBar::setActiveBrowserNode(vtkKSDLSequenceBrowserNode* newActiveBrowserNode)
{
  Q_D(qKSDLSequenceBrowserToolBar);
  // The two widgets are not set directly: they follow the selector's signal, just as when the user
  // picks a browser.
  d->BrowserNodeSelector->setCurrentNode(newActiveBrowserNode);
}

//-----------------------------------------------------------------------------
vtkKSDLSequenceBrowserNode* qKSDLSequenceBrowserToolBar::activeBrowserNode()
{
  Q_D(qKSDLSequenceBrowserToolBar);
  vtkKSDLNode* node = d->BrowserNodeSelector->currentNode();
  // Read from the selector on each call, so it cannot disagree with what is displayed; null when
  // no browser is chosen.
  return node && node->IsA("vtkKSDLSequenceBrowserNode") ? static_cast<vtkKSDLSequenceBrowserNode*>(node) : nullptr;
}

qKSDLSequenceBrowserPlayWidget* qKSDLSequenceBrowserToolBar::playWidget() const
{
  Q_D(const qKSDLSequenceBrowserToolBar);
  return d->PlayWidget;
}

qKSDLSequenceBrowserSeekWidget* qKSDLSequenceBrowserToolBar::seekWidget() const
{
  Q_D(const qKSDLSequenceBrowserToolBar);
  return d->SeekWidget;
}

qKSDLNodeComboBox* qKSDLSequenceBrowserToolBar::browserNodeSelector() const
{
  Q_D(const qKSDLSequenceBrowserToolBar);
  return d->BrowserNodeSelector;
}
