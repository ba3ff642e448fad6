/*
 * Shows the event broker's observations as a tree of three levels: the observed object, the event
 * number, and one row for each observation with its times and comment. A refresh discards the rows
 * and builds them again from the broker, finding or creating the two upper levels on the way. In
 * the other direction, a row is traced back to its observation through the object address stored
 * in it and the event number in its parent's text. Edited times are written to the broker's
 * observation by that route. Selecting a row emits the object it stands for.
 */
#include "qKSDLEventBrokerWidget.h"

#include <ctkVTKConnection.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkEventBroker.h>
#include <vtkKSDLNode.h>
#include <vtkObservation.h>

#include <QHash>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace
{
QString addressText(const void* pointer)
{
  // Hexadecimal text: an address of 255 reads 0xff.
  return QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(pointer), 16);
}

QString timeText(double seconds)
{
  // Keeps six significant digits, so 0.0125 reads "0.0125 s". The trailing unit is what
  // onItemChanged strips again when the cell is edited.
  return QString::number(seconds, 'g', 6) + QStringLiteral(" s");
}

QString rateText(double seconds)
{
  // 1 / 0 reads as Qt's text for infinity.
  const double rate = seconds != 0.0 ? 1.0 / seconds : std::numeric_limits<double>::infinity();
  // The rate is the inverse of the time: 0.04 seconds reads "25 fps".
  return QString::number(rate, 'g', 6) + QStringLiteral(" fps");
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLEventBrokerWidgetPrivate
{
  Q_DECLARE_PUBLIC(qKSDLEventBrokerWidget);

protected:
  qKSDLEventBrokerWidget* const q_ptr;

public:
  explicit qKSDLEventBrokerWidgetPrivate(qKSDLEventBrokerWidget& object)
    : q_ptr(&object)
  {
  }

  void setupUi(QWidget* widget);
  void addObservation(vtkObservation* observation);
  QTreeWidgetItem* itemFromSubject(vtkObject* subject);
  QTreeWidgetItem* itemFromEvent(QTreeWidgetItem* subjectItem, unsigned long long event);
  QTreeWidgetItem* itemFromObservation(vtkObservation* observation);
  void setObjectToItem(QTreeWidgetItem* item, vtkObject* object);
  vtkObject* objectFromItem(QTreeWidgetItem* item) const;
  vtkObservation* observation(QTreeWidgetItem* item) const;
  void showItem(QTreeWidgetItem* item);

  // Owned by the widget, which becomes its parent when setupUi installs the layout.
  QTreeWidget* ConnectionsTreeWidget = nullptr;
  /// Top-level rows by object address, so that a refresh over many
  /// observations does not search the rows again and again.
  QHash<qulonglong, QTreeWidgetItem*> SubjectItems;
};

//-----------------------------------------------------------------------------
void qKSDLEventBrokerWidgetPrivate::setupUi(QWidget* widget)
{
  Q_Q(qKSDLEventBrokerWidget);
  this->ConnectionsTreeWidget = new QTreeWidget;
  this->ConnectionsTreeWidget->setColumnCount(4);
  this->ConnectionsTreeWidget->setHeaderLabels(QStringList() << "Object/Type"
                                                             << "Elapsed"
                                                             << "Total"
                                                             << "Comment");
  QVBoxLayout* layout = new QVBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(this->ConnectionsTreeWidget);
  // Gives the layout and the tree inside it to the widget, which deletes them with itself.
  widget->setLayout(layout);
  QObject::connect(this->ConnectionsTreeWidget, SIGNAL(itemChanged(QTreeWidgetItem*, int)), q,
    SLOT(onItemChanged(QTreeWidgetItem*, int)));
  QObject::connect(this->ConnectionsTreeWidget, SIGNAL(currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*)), q,
    SLOT(onCurrentItemChanged(QTreeWidgetItem*)));
}

//-----------------------------------------------------------------------------
void qKSDLEventBrokerWidgetPrivate::setObjectToItem(QTreeWidgetItem* item, vtkObject* object)
{
  // The address is stored as an integer under a role of its own, apart from the visible text, so
  // that objectFromItem can read it back. A null object is stored as 0.
  item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<quintptr>(object))));
  if (!object)
  {
    return;
  }
  if (vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(object))
  {
    item->setText(0, QString::fromUtf8(node->GetName() ? node->GetName() : ""));
    item->setToolTip(0, QString::fromUtf8(node->GetID() ? node->GetID() : ""));
  }
  // Reached with empty text for an object that is not a node and for a node without a name; the
  // class name then stands in. The tool tip falls back to the address in the same way.
  if (item->text(0).isEmpty())
  {
    item->setText(0, QString::fromLatin1(object->GetClassName()));
  }
  if (item->toolTip(0).isEmpty())
  {
    item->setToolTip(0, addressText(object));
  }
}

//-----------------------------------------------------------------------------
vtkObject* qKSDLEventBrokerWidgetPrivate::objectFromItem(QTreeWidgetItem* item) const
{
  if (!item)
  {
    return nullptr;
  }
  // A row that was never given an address, such as an event row, yields 0 and so a null pointer.
  return reinterpret_cast<vtkObject*>(static_cast<quintptr>(item->data(0, Qt::UserRole).toULongLong()));
}

//-----------------------------------------------------------------------------
QTreeWidgetItem* qKSDLEventBrokerWidgetPrivate::itemFromSubject(vtkObject* subject)
{
  if (!subject)
  {
    return nullptr;
  }
  const qulonglong key = static_cast<qulonglong>(reinterpret_cast<quintptr>(subject));
  // The hash gives null for an unknown key, so a missing row and a new object are handled by the
  // same test.
  if (QTreeWidgetItem* item = this->SubjectItems.value(key))
  {
    return item;
  }
  QTreeWidgetItem* item = new QTreeWidgetItem;
  this->setObjectToItem(item, subject);
  this->ConnectionsTreeWidget->addTopLevelItem(item);
  // Entered along with the new row, so later observations of the same object end up under it. Both
  // have to be cleared together, as refresh does.
  this->SubjectItems.insert(key, item);
  return item;
}

//-----------------------------------------------------------------------------
QTreeWidgetItem* qKSDLEventBrokerWidgetPrivate::itemFromEvent(QTreeWidgetItem* subjectItem, unsigned long long event)
{
  if (!subjectItem)
  {
    return nullptr;
  }
  // The number itself is the row's text, because observation() parses it back into the event.
  // Event 2, for example, shows as "2" with DeleteEvent as its tool tip.
  const QString eventText = QString::number(event);
  for (int i = 0; i < subjectItem->childCount(); ++i)
  {
    if (subjectItem->child(i)->text(0) == eventText)
    {
      return subjectItem->child(i);
    }
  }
  QTreeWidgetItem* item = new QTreeWidgetItem;
  item->setText(0, eventText);
  item->setToolTip(0, QString::fromLatin1(vtkCommand::GetStringFromEventId(static_cast<unsigned long>(event))));
  subjectItem->addChild(item);
  return item;
}

//-----------------------------------------------------------------------------
void qKSDLEventBrokerWidgetPrivate::addObservation(vtkObservation* observation)
{
  if (!observation)
  {
    return;
  }
  QTreeWidgetItem* item = new QTreeWidgetItem;
  // Sets the name and tool tip from the observer; with none, the row stays blank until the
  // branches below fill it.
  this->setObjectToItem(item, observation->GetObserver());
  // A script takes precedence over the observer's name, and its full text goes into the tool tip,
  // where itemFromObservation looks for it.
  if (observation->GetScript())
  {
    item->setText(0, QStringLiteral("Script"));
    item->setToolTip(0, QString::fromUtf8(observation->GetScript()));
  }
  else if (!observation->GetObserver())
  {
    // A VTK-to-Qt connection: name its receiving Qt object.
    ctkVTKConnection* connection = ctkVTKConnection::connectionFromCallback(observation->GetCallbackCommand());
    // The lookup may give no connection, or one without a receiver; in both cases the row falls
    // back to the callback command.
    QObject* receiver = connection ? connection->receiver() : nullptr;
    if (receiver)
    {
      item->setText(0, QString::fromLatin1(receiver->metaObject()->className()));
      item->setToolTip(0, addressText(receiver));
    }
    else if (observation->GetCallbackCommand())
    {
      item->setText(0, QString::fromLatin1(observation->GetCallbackCommand()->GetClassName()));
      item->setToolTip(0, addressText(observation->GetCallbackCommand()));
    }
  }
  item->setText(1, timeText(observation->GetElapsedTime()));
  item->setToolTip(1, rateText(observation->GetElapsedTime()));
  item->setText(2, timeText(observation->GetTotalElapsedTime()));
  item->setToolTip(2, rateText(observation->GetTotalElapsedTime()));
  // The flag covers the whole row, but onItemChanged writes back the two time columns and ignores
  // the others.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setText(3, QString::fromUtf8(observation->GetComment() ? observation->GetComment() : ""));
  // The row enters the tree last, when its texts are complete.
  QTreeWidgetItem* eventItem =
    this->itemFromEvent(this->itemFromSubject(observation->GetSubject()), observation->GetEvent());
  if (eventItem)
  {
    eventItem->addChild(item);
  }
  else
  {
    // An observation without a subject has no place in the tree. The row has no parent yet, so it
    // has to be deleted here.
    delete item;
  }
}

//-----------------------------------------------------------------------------
QTreeWidgetItem* qKSDLEventBrokerWidgetPrivate::itemFromObservation(vtkObservation* observation)
{
  if (!observation)
  {
    return nullptr;
  }
  // Goes through the same lookups as addObservation, which create a missing subject or event row
  // instead of failing.
  QTreeWidgetItem* eventItem =
    this->itemFromEvent(this->itemFromSubject(observation->GetSubject()), observation->GetEvent());
  if (!eventItem)
  {
    return nullptr;
  }
  for (int i = 0; i < eventItem->childCount(); ++i)
  {
    QTreeWidgetItem* item = eventItem->child(i);
    vtkObject* object = this->objectFromItem(item);
    if (observation->GetScript())
    {
      // Rows for scripts are told apart by the script text in their tool tip.
      if (!object && item->toolTip(0) == QString::fromUtf8(observation->GetScript()))
      {
        return item;
      }
    }
    else if (object && observation->GetObserver() && object == observation->GetObserver())
    {
      return item;
    }
  }
  // An observation with neither script nor observer matches no row and ends here.
  return nullptr;
}

//-----------------------------------------------------------------------------
vtkObservation* qKSDLEventBrokerWidgetPrivate::observation(QTreeWidgetItem* item) const
{
  // Only a row on the third level has both a parent and a grandparent; object and event rows
  // therefore give null.
  QTreeWidgetItem* eventItem = item ? item->parent() : nullptr;
  QTreeWidgetItem* subjectItem = eventItem ? eventItem->parent() : nullptr;
  if (!subjectItem)
  {
    return nullptr;
  }
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  if (!broker)
  {
    return nullptr;
  }
  bool ok = false;
  const unsigned long event = eventItem->text(0).toULong(&ok);
  if (!ok)
  {
    return nullptr;
  }
  // The broker takes a null observer for "any observer": keep the first
  // observation whose observer is the row's own (none for connections).
  vtkObject* observer = this->objectFromItem(item);
  for (vtkObservation* candidate :
    broker->GetObservations(this->objectFromItem(subjectItem), event, observer, nullptr, observer ? 1 : 0))
  {
    if (candidate->GetObserver() == observer)
    {
      return candidate;
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
void qKSDLEventBrokerWidgetPrivate::showItem(QTreeWidgetItem* item)
{
  // Climbs from the row to the top, since a row shows only when the rows above it are expanded as
  // well. A null item expands nothing.
  for (; item; item = item->parent())
  {
    item->setExpanded(true);
  }
}

//-----------------------------------------------------------------------------
qKSDLEventBrokerWidget::qKSDLEventBrokerWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLEventBrokerWidgetPrivate(*this))
{
  Q_D(qKSDLEventBrokerWidget);
  d->setupUi(this);
}

//-----------------------------------------------------------------------------
qKSDLEventBrokerWidget::~qKSDLEventBrokerWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLEventBrokerWidget::refresh()
{
  Q_D(qKSDLEventBrokerWidget);
  d->ConnectionsTreeWidget->clear();
  // The rows were deleted by the line above, so the hash must not keep pointers to them.
  d->SubjectItems.clear();
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  if (!broker)
  {
    return;
  }
  // Sorting is off while rows are added, so they are not sorted again at each insertion; turning
  // it back on sorts the finished tree.
  const bool sorting = d->ConnectionsTreeWidget->isSortingEnabled();
  d->ConnectionsTreeWidget->setSortingEnabled(false);
  // Rows are complete before they enter the tree, so filling it sends no
  // itemChanged; blocking covers the text set on rows already inserted.
  const bool wasBlocked = d->ConnectionsTreeWidget->blockSignals(true);
  for (int i = 0; i < broker->GetNumberOfObservations(); ++i)
  {
    d->addObservation(broker->GetNthObservation(i));
  }
  // The former state returns only after the last row is in, so none of the filling reaches
  // onItemChanged as an edit.
  d->ConnectionsTreeWidget->blockSignals(wasBlocked);
  d->ConnectionsTreeWidget->setSortingEnabled(sorting);
  d->ConnectionsTreeWidget->resizeColumnToContents(0);
}

//-----------------------------------------------------------------------------
void qKSDLEventBrokerWidget::resetElapsedTimes()
{
  if (vtkEventBroker* broker = vtkEventBroker::GetInstance())
  {
    for (int i = 0; i < broker->GetNumberOfObservations(); ++i)
    {
      vtkObservation* observation = broker->GetNthObservation(i);
      observation->SetTotalElapsedTime(0.);
      observation->SetElapsedTime(0.);
    }
  }
  // The tree holds copies of the times as text, so the zeros show only after the rows are rebuilt.
  this->refresh();
}

//-----------------------------------------------------------------------------
void qKSDLEventBrokerWidget::expandElapsedTimeItems()
{
  Q_D(qKSDLEventBrokerWidget);
  // Brings the rows in line with the broker before observations are looked up in them; it also
  // collapses what was open.
  this->refresh();
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  if (!broker)
  {
    return;
  }
  for (int i = 0; i < broker->GetNumberOfObservations(); ++i)
  {
    vtkObservation* observation = broker->GetNthObservation(i);
    // The total decides, not the time of the latest call: an observation whose last call took 0
    // seconds is still opened if earlier calls added up to more.
    if (observation->GetTotalElapsedTime() > 0.)
    {
      d->showItem(d->itemFromObservation(observation));
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLEventBrokerWidget::onItemChanged(QTreeWidgetItem* item, int column)
{
  Q_D(qKSDLEventBrokerWidget);
  // Edits of the name or the comment stop here and change the row's text alone.
  if (column != 1 && column != 2)
  {
    return;
  }
  vtkObservation* observation = d->observation(item);
  if (!observation)
  {
    return;
  }
  QString text = item->text(column);
  // The unit is optional: "0.5 s", "0.5s" and "0.5" all give 0.5. An entry of "5 ms" loses its
  // last letter, leaves "5 m" and is not taken as a number.
  if (text.endsWith(QLatin1Char('s')))
  {
    text.chop(1);
  }
  bool ok = false;
  const double seconds = text.trimmed().toDouble(&ok);
  // Text that is no number leaves the observation as it was, and the cell keeps what was typed
  // until the next refresh.
  if (!ok)
  {
    return;
  }
  if (column == 1)
  {
    observation->SetElapsedTime(seconds);
  }
  else
  {
    observation->SetTotalElapsedTime(seconds);
  }
}

//-----------------------------------------------------------------------------
void qKSDLEventBrokerWidget::onCurrentItemChanged(QTreeWidgetItem* currentItem)
{
  Q_D(qKSDLEventBrokerWidget);
  // Null is sent for an event row, for a row whose observation has no observer, and when no row is
  // current, so receivers have to accept it.
  emit this->currentObjectChanged(d->objectFromItem(currentItem));
}
