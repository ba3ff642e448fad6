/*
 * Shows where a sequence browser stands in its master sequence and lets the user move through it
 * with a slider. Events of the browser node redraw the labels and the slider in
 * updateWidgetFromKSDL; a slider move goes the other way, through setSelectedItemNumber into the
 * node. The node holds the selected item number, and the widget keeps just a weak pointer to the
 * node. Without a browser or a master sequence the labels are emptied and the widget is disabled.
 */
#include "qKSDLSequenceBrowserSeekWidget.h"

#include <vtkKSDLSequenceBrowserNode.h>

#include <vtkKSDLSequenceNode.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <vtkWeakPointer.h>

#include <algorithm>

//-----------------------------------------------------------------------------
class qKSDLSequenceBrowserSeekWidgetPrivate
{
public:
  void setupUi(QWidget* widget);
  QHBoxLayout* horizontalLayout = nullptr;
  QLabel* label_IndexName = nullptr;
  QSlider* slider_IndexValue = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QLabel* label_IndexValue = nullptr;
  QLabel* label_IndexUnit = nullptr;
  // A weak pointer becomes null when the node is deleted; the widget then behaves as if no browser
  // were set.
  vtkWeakPointer<vtkKSDLSequenceBrowserNode> BrowserNode;
};

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserSeekWidgetPrivate::setupUi(QWidget* widget)
{
  widget->setWindowTitle("qKSDLSequenceBrowserSeekWidget");
  widget->resize(334, 42);
  widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  this->horizontalLayout = new QHBoxLayout(widget);
  this->horizontalLayout->setObjectName("horizontalLayout");
  this->horizontalLayout->setContentsMargins(0, 0, 0, 0);
  this->label_IndexName =
    new QLabel(QCoreApplication::translate("qKSDLSequenceBrowserSeekWidget", "Index name"), widget);
  this->label_IndexName->setObjectName("label_IndexName");
  this->horizontalLayout->addWidget(this->label_IndexName);
  this->slider_IndexValue = new QSlider(Qt::Horizontal, widget);
  this->slider_IndexValue->setObjectName("slider_IndexValue");
  this->horizontalLayout->addWidget(this->slider_IndexValue);
  this->horizontalLayout_2 = new QHBoxLayout();
  this->horizontalLayout_2->setObjectName("horizontalLayout_2");
  QMargins margins = this->horizontalLayout_2->contentsMargins();
  margins.setLeft(0);
  this->horizontalLayout_2->setContentsMargins(margins);
  this->label_IndexValue = new QLabel("-", widget);
  this->label_IndexValue->setObjectName("label_IndexValue");
  this->label_IndexValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  this->label_IndexValue->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  this->label_IndexValue->setMinimumWidth(30);
  // In a fixed-pitch font the width of the value depends on its number of characters alone, so
  // changing digits do not shift the text.
  this->label_IndexValue->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  this->horizontalLayout_2->addWidget(this->label_IndexValue);
  this->label_IndexUnit = new QLabel("-", widget);
  this->label_IndexUnit->setObjectName("label_IndexUnit");
  this->horizontalLayout_2->addWidget(this->label_IndexUnit);
  this->horizontalLayout->addLayout(this->horizontalLayout_2);
}

//-----------------------------------------------------------------------------
qKSDLSequenceBrowserSeekWidget::qKSDLSequenceBrowserSeekWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSequenceBrowserSeekWidgetPrivate)
{
  Q_D(qKSDLSequenceBrowserSeekWidget);
  d->setupUi(this);
  connect(d->slider_IndexValue, SIGNAL(valueChanged(int)), this, SLOT(setSelectedItemNumber(int)));
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
qKSDLSequenceBrowserSeekWidget::~qKSDLSequenceBrowserSeekWidget() = default;

//-----------------------------------------------------------------------------
QSlider* qKSDLSequenceBrowserSeekWidget::slider() const
{
  Q_D(const qKSDLSequenceBrowserSeekWidget);
  return d->slider_IndexValue;
}

vtkKSDLSequenceBrowserNode* qKSDLSequenceBrowserSeekWidget::ksdlSequenceBrowserNode() const
{
  Q_D(const qKSDLSequenceBrowserSeekWidget);
  return d->BrowserNode;
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserSeekWidget::setKSDLSequenceBrowserNode(vtkKSDLNode* browserNode)
{
  // A null node or one of another class is passed on as nullptr, which empties the widget. The
  // tool bar's selector is connected to this overload.
  this->setKSDLSequenceBrowserNode(browserNode && browserNode->IsA("vtkKSDLSequenceBrowserNode")
                                     ? static_cast<vtkKSDLSequenceBrowserNode*>(browserNode)
                                     : nullptr);
}

void qKSDLSequenceBrowserSeekWidget::setKSDLSequenceBrowserNode(vtkKSDLSequenceBrowserNode* browserNode)
{
  Q_D(qKSDLSequenceBrowserSeekWidget);
  // The reconnections need the old node, still in d->BrowserNode, to disconnect from it, so they
  // come before the assignment below.
  this->qvtkReconnect(d->BrowserNode, browserNode, vtkKSDLSequenceBrowserNode::IndexDisplayFormatModifiedEvent, this,
    SLOT(onIndexDisplayFormatModified()));
  this->qvtkReconnect(d->BrowserNode, browserNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(d->BrowserNode, browserNode, vtkKSDLSequenceBrowserNode::SequenceContentModifiedEvent, this,
    SLOT(updateWidgetFromKSDL()));
  d->BrowserNode = browserNode;
  this->onIndexDisplayFormatModified();
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserSeekWidget::onIndexDisplayFormatModified()
{
  Q_D(qKSDLSequenceBrowserSeekWidget);
  // Fits the label to the text it holds at this moment. This is how the label gets narrower again:
  // while an item is selected, updateWidgetFromKSDL keeps or widens it.
  d->label_IndexValue->setFixedWidth(
    QFontMetrics(d->label_IndexValue->font()).horizontalAdvance(d->label_IndexValue->text()));
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserSeekWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLSequenceBrowserSeekWidget);
  vtkKSDLSequenceBrowserNode* browser = d->BrowserNode;
  vtkKSDLSequenceNode* master = browser ? browser->GetMasterSequenceNode() : nullptr;
  this->setEnabled(master != nullptr);
  if (!master)
  {
    d->label_IndexName->setText(QString());
    d->label_IndexUnit->setText(QString());
    d->label_IndexValue->setText(QString());
    return;
  }
  d->label_IndexName->setText(QString::fromUtf8(master->GetIndexName()));
  const int count = master->GetNumberOfDataNodes();
  {
    // A new range can clamp the slider's value: with value 9 and only 5 items left, it becomes 4.
    // Unblocked, that would reach setSelectedItemNumber and change the node's selection.
    QSignalBlocker blocker(d->slider_IndexValue);
    if (count < 1 || browser->GetRecordingActive())
    {
      d->slider_IndexValue->setEnabled(false);
    }
    else
    {
      d->slider_IndexValue->setEnabled(true);
      d->slider_IndexValue->setRange(0, count - 1);
    }
  }
  const int selected = browser->GetSelectedItemNumber();
  // Covers no selection (-1) as well as a number past the end of the sequence. With an empty
  // sequence every number ends here.
  if (selected < 0 || selected >= count)
  {
    d->label_IndexValue->setFixedWidth(0);
    d->label_IndexValue->setText(QString());
    d->label_IndexUnit->setText(QString());
    // The slider goes back to the start; when it moves, its notification
    // selects the first item of a sequence that has items.
    d->slider_IndexValue->setValue(0);
    return;
  }
  QString valueText;
  QString unitText;
  if (browser->GetIndexDisplayMode() == vtkKSDLSequenceBrowserNode::IndexDisplayAsIndexValue)
  {
    valueText = QString::fromStdString(browser->GetFormattedIndexValue(selected));
    unitText = QString::fromUtf8(master->GetIndexUnit());
    if (valueText.isEmpty())
    {
      qWarning() << Q_FUNC_INFO << "Item" << selected << "has no index value defined";
    }
  }
  else
  {
    // Counted from 1 for the user: item 0 of 10 reads "1/10", item 9 reads "10/10".
    valueText = QString("%1/%2").arg(selected + 1).arg(count);
  }
  d->label_IndexValue->setText(valueText);
  d->label_IndexUnit->setText(unitText);
  // The width never shrinks here: going from "10/10" back to "9/10" keeps the room for five
  // characters, so the slider beside it keeps its length.
  d->label_IndexValue->setFixedWidth(
    std::max(d->label_IndexValue->width(), QFontMetrics(d->label_IndexValue->font()).horizontalAdvance(valueText)));
  // Signals are on here. A slider that moves calls setSelectedItemNumber, which for a number
  // within the slider's range writes back the item already selected.
  d->slider_IndexValue->setValue(selected);
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserSeekWidget::setSelectedItemNumber(int itemNumber)
{
  Q_D(qKSDLSequenceBrowserSeekWidget);
  vtkKSDLSequenceBrowserNode* browser = d->BrowserNode;
  if (!browser)
  {
    qCritical("setSelectedItemNumber failed: browser node is invalid");
    this->updateWidgetFromKSDL();
    return;
  }
  vtkKSDLSequenceNode* master = browser->GetMasterSequenceNode();
  const int count = master ? master->GetNumberOfDataNodes() : 0;
  // Numbers outside the sequence become -1, no selection. With 5 items, 4 is kept and 5 gives -1;
  // without a master sequence the count is 0 and every number gives -1.
  browser->SetSelectedItemNumber(itemNumber >= 0 && itemNumber < count ? itemNumber : -1);
}
