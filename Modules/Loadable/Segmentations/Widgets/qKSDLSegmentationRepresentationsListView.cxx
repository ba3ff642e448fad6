/*
 * Lists the representations that a segmentation's converter offers and turns clicks in a row into
 * conversions, removals or a change of source. The rows hold no state worth keeping:
 * populateRepresentationsList throws them away and builds them again from the node, on the
 * observed node events and after an action has changed something. Buttons and menu actions of
 * different rows share the same slots, so each one carries its representation name as a dynamic
 * property, which the slot reads back from its sender. The node is held weakly, and slots that
 * open a modal box check again afterwards whether it still exists.
 */
#include "qKSDLSegmentationRepresentationsListView.h"

#include "SegmentationWidgetsUserSettings.h"
#include "qKSDLSegmentationConversionParametersWidget.h"

#include <qTarnelApplication.h>

#include <vtkKSDLSegmentationNode.h>

#include <ctkMenuButton.h>

#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace
{
// Node events after which the rows are rebuilt: source representation
// modified, representations added or removed, segment modified, added,
// removed.
const unsigned long ObservedEvents[] = { vtkSegmentation::SourceRepresentationModified,
  vtkSegmentation::ContainedRepresentationNamesModified, vtkSegmentation::SegmentModified,
  vtkSegmentation::SegmentAdded, vtkSegmentation::SegmentRemoved };
// Key of the dynamic property that links a button or action to its row.
// populateRepresentationsList writes it and senderRepresentationName reads it; both go through
// this constant because a lookup under a different key gives an invalid QVariant, and so an empty
// name, instead of an error.
const char* RepresentationNameProperty = "RepresentationName";
} // namespace

//----------------------------------------------------------------------------
class qKSDLSegmentationRepresentationsListViewPrivate
{
  Q_DECLARE_PUBLIC(qKSDLSegmentationRepresentationsListView);

protected:
  qKSDLSegmentationRepresentationsListView* const q_ptr;

public:
  qKSDLSegmentationRepresentationsListViewPrivate(qKSDLSegmentationRepresentationsListView& object)
    : q_ptr(&object)
  {
  }
  void init();
  void setMessage(const QString& message);
  /// The representation name carried by the slot's sender.
  QString senderRepresentationName() const;

  // Hidden while its text is empty, see setMessage. Like the list below it, it is a Qt child of
  // the widget and is deleted with it.
  QLabel* RepresentationsListMessageLabel = nullptr;
  QListWidget* RepresentationsList = nullptr;
  // Does not keep the node alive. It turns null when the node is deleted, possibly while rows are
  // still on screen, so a slot has to test it before use.
  vtkWeakPointer<vtkKSDLSegmentationNode> SegmentationNode;
};

// Builds the fixed parts, the label above the list. Rows are not made here; the constructor calls
// populateRepresentationsList right after, which needs both child widgets to exist.
void qKSDLSegmentationRepresentationsListViewPrivate::init()
{
  Q_Q(qKSDLSegmentationRepresentationsListView);
  q->setObjectName("qKSDLSegmentationRepresentationsListView");
  q->setWindowTitle(qKSDLSegmentationRepresentationsListView::tr("qKSDLSegmentationRepresentationsListView"));
  q->setMinimumHeight(75);
  q->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  QGridLayout* layout = new QGridLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  this->RepresentationsListMessageLabel =
    new QLabel(qKSDLSegmentationRepresentationsListView::tr("No node selected"), q);
  this->RepresentationsListMessageLabel->setObjectName("RepresentationsListMessageLabel");
  QFont bold = this->RepresentationsListMessageLabel->font();
  bold.setBold(true);
  this->RepresentationsListMessageLabel->setFont(bold);
  this->RepresentationsListMessageLabel->setMinimumHeight(13);
  this->RepresentationsListMessageLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(this->RepresentationsListMessageLabel, 0, 0);
  this->RepresentationsList = new QListWidget(q);
  this->RepresentationsList->setObjectName("RepresentationsList");
  layout->addWidget(this->RepresentationsList, 1, 0);

  this->setMessage(QString());
  // Rows are operated through their buttons, so selecting one would have no meaning.
  this->RepresentationsList->setSelectionMode(QAbstractItemView::NoSelection);
  this->RepresentationsList->setStyleSheet("QListWidget::item { border-bottom: 1px solid lightGray; }");
}

// An empty message hides the label, so the list gets its space; a non-empty one shows it again.
void qKSDLSegmentationRepresentationsListViewPrivate::setMessage(const QString& message)
{
  this->RepresentationsListMessageLabel->setText(message);
  this->RepresentationsListMessageLabel->setVisible(!message.isEmpty());
}

// Gives a name only while a slot runs in answer to a signal. Called directly, sender() is null and
// the result is an empty string, as it is for a sender without the property. Slots should call it
// before rebuilding the rows, since the rebuild discards the button that was clicked.
QString qKSDLSegmentationRepresentationsListViewPrivate::senderRepresentationName() const
{
  Q_Q(const qKSDLSegmentationRepresentationsListView);
  QObject* sender = q->sender();
  return sender ? sender->property(RepresentationNameProperty).toString() : QString();
}

//----------------------------------------------------------------------------
qKSDLSegmentationRepresentationsListView::qKSDLSegmentationRepresentationsListView(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentationRepresentationsListViewPrivate(*this))
{
  Q_D(qKSDLSegmentationRepresentationsListView);
  d->init();
  this->populateRepresentationsList();
}

qKSDLSegmentationRepresentationsListView::~qKSDLSegmentationRepresentationsListView() = default;

//----------------------------------------------------------------------------
void qKSDLSegmentationRepresentationsListView::setSegmentationNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentationRepresentationsListView);
  // Null and nodes of another type both end up as null here, which means that no node is selected.
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
  // Setting the current node again neither renews the observers nor rebuilds the rows.
  if (segmentationNode == d->SegmentationNode)
  {
    return;
  }
  // Moves each observer from the old node to the new one. This has to come before the member is
  // overwritten, because the member is what still names the old node.
  for (unsigned long event : ObservedEvents)
  {
    this->qvtkReconnect(d->SegmentationNode, segmentationNode, event, this, SLOT(populateRepresentationsList()));
  }
  d->SegmentationNode = segmentationNode;
  this->populateRepresentationsList();
}

vtkKSDLSegmentationNode* qKSDLSegmentationRepresentationsListView::segmentationNode()
{
  Q_D(qKSDLSegmentationRepresentationsListView);
  return d->SegmentationNode;
}

//----------------------------------------------------------------------------
void qKSDLSegmentationRepresentationsListView::populateRepresentationsList()
{
  Q_D(qKSDLSegmentationRepresentationsListView);
  d->setMessage(QString());
  // Clearing and refilling the list would otherwise send its change signals to listeners for
  // half-built contents. The earlier blocking state is kept and put back on both ways out, so a
  // caller that had already blocked the list finds it still blocked.
  const bool wasBlocked = d->RepresentationsList->blockSignals(true);
  d->RepresentationsList->clear();
  if (!d->SegmentationNode)
  {
    d->setMessage(tr("No node is selected"));
    d->RepresentationsList->blockSignals(wasBlocked);
    return;
  }
  vtkSegmentation* segmentation = d->SegmentationNode->GetSegmentation();
  // A std::set iterates in sorted order, so the rows keep the same order from one rebuild to the
  // next.
  std::set<std::string> names;
  segmentation->GetConverter()->GetAvailableRepresentationNames(names);
  // Decides what an absent representation offers: with 3 segments there is something to convert
  // and the row gets Create; with 0 there is nothing to convert and it gets Make source instead.
  const bool hasSegments = segmentation->GetNumberOfSegments() > 0;
  for (const std::string& name : names)
  {
    const QString representationName = QString::fromStdString(name);
    QWidget* row = new QWidget(d->RepresentationsList);
    QHBoxLayout* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 0, 2);
    layout->setSpacing(6);
    QLabel* nameLabel = new QLabel(representationName, row);
    QFont bold = nameLabel->font();
    bold.setBold(true);
    nameLabel->setFont(bold);
    nameLabel->setMinimumWidth(128);
    layout->addWidget(nameLabel);

    QListWidgetItem* item = new QListWidgetItem();
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // Makes a button with an empty drop-down menu for the current row. The lambdas capture row,
    // layout and representationName by reference, so they must not outlive this pass of the loop.
    // The caller adds the button to the layout.
    auto menuButton = [&](const QString& text, const QString& toolTip, const char* slot) {
      ctkMenuButton* button = new ctkMenuButton(text, row);
      button->setToolTip(toolTip);
      button->setProperty(RepresentationNameProperty, representationName);
      QObject::connect(button, SIGNAL(clicked()), this, slot);
      QMenu* menu = new QMenu(button);
      button->setMenu(menu);
      return button;
    };
    auto menuAction = [&](ctkMenuButton* button, const QString& text, const QString& toolTip, const char* slot) {
      QAction* action = button->menu()->addAction(text);
      action->setToolTip(toolTip);
      // When a menu entry is chosen the sender is the action and not the button, so the action
      // needs the name as well.
      action->setProperty(RepresentationNameProperty, representationName);
      QObject::connect(action, SIGNAL(triggered()), this, slot);
      // Leaves 10 pixels beyond the preferred width: a hint of 80 gives a minimum of 90.
      button->setMinimumWidth(button->sizeHint().width() + 10);
    };
    auto makeSourceButton = [&]() {
      QPushButton* button = new QPushButton(tr("Make source"), row);
      button->setProperty(RepresentationNameProperty, representationName);
      QObject::connect(button, SIGNAL(clicked()), this, SLOT(makeSource()));
      layout->addWidget(button);
    };

    // The source row gets an icon and a tool tip but no buttons. It has to be tested first,
    // because the source is also a contained representation and would otherwise be offered for
    // removal in the next branch.
    if (name == segmentation->GetSourceRepresentationName())
    {
      item->setIcon(QIcon(":/Icons/Source.png"));
      item->setToolTip(tr("This is the source representation.\n  1. This representation is saved on disk\n  2. If "
                          "this representation is modified, the others are cleared"));
    }
    else if (segmentation->ContainsRepresentation(name))
    {
      item->setIcon(QIcon(":/Icons/Present.png"));
      item->setToolTip(tr("This representation is present"));
      // A plain click on Update opens the parameter dialog, whereas a click on Create below
      // converts at once with the default parameters.
      ctkMenuButton* update = menuButton(tr("Update"),
        tr("Update %1 representation using custom conversion parameters.\n\nClick the down-arrow button for "
           "additional operations.")
          .arg(representationName),
        SLOT(createRepresentationAdvanced()));
      menuAction(update, tr("Remove"), tr("Remove %1 representation from segmentation").arg(representationName),
        SLOT(removeRepresentation()));
      layout->addWidget(update);
      makeSourceButton();
    }
    else
    {
      // A transparent 16 by 16 pixmap takes the place of the state icon, so that items without one
      // still reserve room for it.
      QPixmap empty(16, 16);
      empty.fill(Qt::transparent);
      item->setIcon(QIcon(empty));
      item->setToolTip(tr("This representation is not present"));
      if (hasSegments)
      {
        ctkMenuButton* create = menuButton(tr("Create"),
          tr("Create %1 representation using default conversion parameters.\n\nPress and hold button to access "
             "advanced conversion and removal options.")
            .arg(representationName),
          SLOT(createRepresentationDefault()));
        menuAction(create, tr("Advanced create..."),
          tr("Create %1 representation using custom conversion parameters").arg(representationName),
          SLOT(createRepresentationAdvanced()));
        layout->addWidget(create);
      }
      else
      {
        makeSourceButton();
      }
    }
    layout->addStretch(1);
    item->setData(Qt::UserRole, representationName);
    // The item must belong to the list before setItemWidget can attach a row to it. The list then
    // owns both, and clear() at the next rebuild disposes of them.
    d->RepresentationsList->addItem(item);
    // The view does not ask an item widget for its size, so the item has to carry the row's height
    // itself or the buttons would be cut off.
    item->setSizeHint(row->sizeHint());
    d->RepresentationsList->setItemWidget(item, row);
  }
  d->RepresentationsList->blockSignals(wasBlocked);
}

//----------------------------------------------------------------------------
void qKSDLSegmentationRepresentationsListView::createRepresentationDefault()
{
  Q_D(qKSDLSegmentationRepresentationsListView);
  if (!d->SegmentationNode)
  {
    return;
  }
  // The warning below runs its own event loop, in which the node can be deleted. This weak copy
  // then turns null and EndModify is skipped.
  vtkWeakPointer<vtkKSDLSegmentationNode> node = d->SegmentationNode;
  // Opens a batch of node changes. The returned value must go back to EndModify, so that a batch
  // already opened by a caller is not closed early.
  const int wasModifying = node->StartModify();
  // Taken before the conversion, whose events can rebuild the rows.
  const QString representationName = d->senderRepresentationName();
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  // The name went from UTF-8 to QString when the row was built and returns to UTF-8 here, so it
  // matches the converter's key. The temporary byte array lives until the end of the full
  // expression, which is why its pointer is passed directly and not stored.
  if (!node->GetSegmentation()->CreateRepresentation(representationName.toUtf8().constData(), false))
  {
    // Both values go into one arg() call, which replaces the markers in a single pass; a node name
    // that itself contains %2 is therefore left as it is.
    QMessageBox::warning(nullptr, tr("Conversion failed"),
      tr("Failed to convert %1 to %2!\n\nProbably there is no valid conversion path between the source "
         "representation and %2")
        .arg(QString::fromUtf8(node->GetName()), representationName),
      QMessageBox::Ok);
  }
  // Override cursors form a stack, so this has to be reached once for each setOverrideCursor,
  // after a failed conversion too.
  QApplication::restoreOverrideCursor();
  this->populateRepresentationsList();
  if (node)
  {
    node->EndModify(wasModifying);
  }
}

// Runs the parameter dialog modally and rebuilds the rows afterwards, whether it was accepted or
// cancelled. The conversion itself is left to the parameters widget, whose conversionDone signal
// closes the dialog.
void qKSDLSegmentationRepresentationsListView::createRepresentationAdvanced()
{
  Q_D(qKSDLSegmentationRepresentationsListView);
  const QString representationName = d->senderRepresentationName();
  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* mainWindow = app ? app->mainWindow() : nullptr;
  // The main window owns the dialog and may be destroyed while exec() is running. The QPointer
  // then becomes null, and the code after exec() leaves the dialog alone.
  QPointer<QDialog> window = new QDialog(mainWindow);
  window->setObjectName("SegmentationConversionParametersWindow");
  window->setWindowTitle(tr("Advanced segmentation conversion"));
  QVBoxLayout* layout = new QVBoxLayout(window);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  {
    SegmentationWidgetsUserSettings settings;
    settings->beginGroup("Segmentations");
    // With no stored geometry the byte array is empty, restoreGeometry does nothing and the dialog
    // opens at its default size.
    window->restoreGeometry(settings->value("SegmentationConversionParametersWindowGeometry").toByteArray());
    settings->endGroup();
  }
  qKSDLSegmentationConversionParametersWidget* parametersWidget =
    new qKSDLSegmentationConversionParametersWidget(window);
  parametersWidget->setSegmentationNode(d->SegmentationNode);
  parametersWidget->setTargetRepresentationName(representationName);
  layout->addWidget(parametersWidget);
  connect(parametersWidget, SIGNAL(conversionDone()), window, SLOT(accept()));

  // This widget can also be deleted during exec(); without the guard the rebuild at the end would
  // run on a dead object.
  QPointer<qKSDLSegmentationRepresentationsListView> guard(this);
  window->exec();
  if (window)
  {
    SegmentationWidgetsUserSettings settings;
    settings->beginGroup("Segmentations");
    settings->setValue("SegmentationConversionParametersWindowGeometry", window->saveGeometry());
    settings->endGroup();
    window->deleteLater();
  }
  if (guard)
  {
    this->populateRepresentationsList();
  }
}

void qKSDLSegmentationRepresentationsListView::removeRepresentation()
{
  Q_D(qKSDLSegmentationRepresentationsListView);
  if (!d->SegmentationNode)
  {
    return;
  }
  // Batches the node's modifications until the end of the function, so the rebuild below still
  // runs inside the batch.
  KSDLNodeModifyBlocker blocker(d->SegmentationNode);
  const QString representationName = d->senderRepresentationName();
  d->SegmentationNode->GetSegmentation()->RemoveRepresentation(representationName.toUtf8().constData());
  this->populateRepresentationsList();
}

// Changes the source representation, asking first if there are segments. With 0 segments no data
// can be lost, so the change is made without a question.
void qKSDLSegmentationRepresentationsListView::makeSource()
{
  Q_D(qKSDLSegmentationRepresentationsListView);
  if (!d->SegmentationNode)
  {
    return;
  }
  // The question box runs an event loop in which the node may disappear, hence the weak copy and
  // the tests after it.
  vtkWeakPointer<vtkKSDLSegmentationNode> node = d->SegmentationNode;
  const int wasModifying = node->StartModify();
  const QString representationName = d->senderRepresentationName();
  bool proceed = true;
  if (node->GetSegmentation()->GetNumberOfSegments() > 0)
  {
    // No is the default button, so pressing Enter without reading does not discard the other
    // representations.
    const QMessageBox::StandardButton answer =
      QMessageBox::question(nullptr, tr("Confirm source representation change"),
        tr("Changing source representation will make the 'gold standard' representation the selected one, and will "
           "result in deletion of all the other representations.\nThis may mean losing important data that cannot be "
           "created again from the new source representation.\n\n(Reminder: Source representation is the data type "
           "which is saved to disk, and which is used as input when creating other representations)\n\nDo you wish "
           "to proceed with changing source representation?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    proceed = answer == QMessageBox::Yes;
  }
  // A Yes is not enough by itself: the node must have survived the question too. After a No the
  // rows stay as they are, since nothing changed.
  if (proceed && node)
  {
    node->GetSegmentation()->SetSourceRepresentationName(representationName.toUtf8().constData());
    this->populateRepresentationsList();
  }
  // Reached after Yes and No alike, because the StartModify above has to be closed whenever the
  // node still exists.
  if (node)
  {
    node->EndModify(wasModifying);
  }
}
