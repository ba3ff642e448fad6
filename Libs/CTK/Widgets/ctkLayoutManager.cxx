/*
 * Turns an XML description into Qt layouts, splitters and tab widgets inside one or more viewport
 * widgets. setupLayout() clears the old layout, then setupViewport() builds each viewport:
 * processElement() and processLayoutElement() call each other down the tree, and
 * addChildItemToLayout() hangs each result into its parent. Views are listed in PlacedViews and
 * helper widgets in Containers. This split drives the clean-up: views must be moved out of the
 * containers before those are deleted, because they are used again in the next layout.
 */
#include "ctkLayoutManager_p.h"

#include <QBoxLayout>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QSplitter>
#include <QTabWidget>
#include <QVariant>
#include <QWidgetItem>

#include <numeric>

namespace
{
/// Keeps the parts of a splitter in the proportions the description gives
/// (the items' "splitSize", equal parts without one) whenever the splitter
/// is resized, until the user drags one of its handles. A splitter is made
/// before it has its final size: proportions given at that time are lost to
/// the first resizes, which go to the parts that grow most readily.
class ctkSplitterProportions : public QObject
{
public:
  explicit ctkSplitterProportions(QSplitter* splitter)
    : QObject(splitter)
    , Splitter(splitter)
  {
    splitter->installEventFilter(this);
    // The signal comes from moving a handle, not from setSizes(), so apply() does not set the flag
    // itself.
    QObject::connect(splitter, &QSplitter::splitterMoved, this, [this]() { this->UserMoved = true; });
  }

  // Finds the keeper of a splitter through a dynamic property, or makes one at the first call. The
  // keeper is a child of the splitter and is destroyed with it. The class has no Q_OBJECT, so
  // qobject_cast is not available; the static cast relies on this property being set nowhere but
  // here.
  static ctkSplitterProportions* of(QSplitter* splitter)
  {
    const char* key = "ctkSplitterProportions";
    auto* keeper = static_cast<ctkSplitterProportions*>(splitter->property(key).value<QObject*>());
    if (!keeper)
    {
      keeper = new ctkSplitterProportions(splitter);
      splitter->setProperty(key, QVariant::fromValue<QObject*>(keeper));
    }
    return keeper;
  }

  /// The part just added to the splitter: its weight, or none (-1).
  void addPart(int weight)
  {
    this->Weights << weight;
    this->apply();
  }

  bool eventFilter(QObject* object, QEvent* event) override
  {
    if (object == this->Splitter && !this->UserMoved &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
    {
      this->apply();
    }
    // Returning false lets the splitter go on to handle the event itself.
    return false;
  }

  void apply()
  {
    const int count = this->Splitter->count();
    // The weights match the parts by position, so nothing is done while the two counts differ, as
    // between adding a widget and calling addPart(). A single part fills the splitter anyway.
    if (count < 2 || this->Weights.size() != count)
    {
      return;
    }
    const bool horizontal = this->Splitter->orientation() == Qt::Horizontal;
    // The handles take room between the parts, one fewer than there are parts.
    const int available =
      (horizontal ? this->Splitter->width() : this->Splitter->height()) - this->Splitter->handleWidth() * (count - 1);
    if (available <= count)
    {
      return;
    }
    // Parts without a size get the mean of the given ones (all equal when
    // none is given).
    double given = 0.0;
    int givenCount = 0;
    for (int weight : this->Weights)
    {
      if (weight > 0)
      {
        given += weight;
        ++givenCount;
      }
    }
    // With weights 200, -1 and 100 the part without a size gets 150. In 900 available pixels the
    // parts then become 400, 300 and 200.
    const double fallback = givenCount > 0 ? given / givenCount : 1.0;
    QList<double> weights;
    for (int weight : this->Weights)
    {
      weights << (weight > 0 ? double(weight) : fallback);
    }
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    QList<int> sizes;
    int used = 0;
    for (int i = 0; i < count; ++i)
    {
      // The last part takes what is left, so rounding neither loses nor adds a pixel: three equal
      // parts of 100 become 33, 33 and 34.
      const int size = i == count - 1 ? available - used : int(available * weights[i] / total + 0.5);
      sizes << size;
      used += size;
    }
    if (sizes != this->Splitter->sizes())
    {
      this->Splitter->setSizes(sizes);
    }
  }

private:
  QSplitter* Splitter;
  QList<int> Weights;
  bool UserMoved = false;
};
} // namespace

ctkLayoutManagerPrivate::ctkLayoutManagerPrivate(ctkLayoutManager& object)
  : q_ptr(&object)
{
}

ctkLayoutManagerPrivate::~ctkLayoutManagerPrivate() = default;

void ctkLayoutManagerPrivate::init() {}

// Turns a layout item into a widget, for parents that take widgets and not items (splitters and
// tab widgets). It takes over the item: a widget item is deleted, which leaves its widget alive,
// while a layout is its own item and lives on inside a new container widget. The container goes
// into Containers so that clearLayout() can delete it.
QWidget* ctkLayoutManagerPrivate::widgetOf(QLayoutItem* item, QWidget* parent)
{
  if (!item)
  {
    return nullptr;
  }
  if (QWidget* widget = item->widget())
  {
    delete item;
    return widget;
  }
  if (QLayout* layout = item->layout())
  {
    QWidget* container = new QWidget(parent);
    Containers << container;
    container->setLayout(layout);
    return container;
  }
  delete item;
  return nullptr;
}

void ctkLayoutManagerPrivate::clearViewport(QWidget* viewport)
{
  if (!viewport)
  {
    return;
  }
  // Views stay (hidden, children of their viewport); containers and layouts go.
  for (auto& placed : PlacedViews)
  {
    // A view inside a splitter, tab page or other container would be destroyed with it, so it
    // moves up to the viewport first. Views that are already direct children of the viewport need
    // no move.
    if (placed.second && placed.second->parentWidget() != viewport && viewport->isAncestorOf(placed.second))
    {
      placed.second->hide();
      placed.second->setParent(viewport);
    }
  }
  // A widget accepts no new layout while it has one, so the old one must be deleted here. Deleting
  // the items does not delete the widgets they hold.
  if (QLayout* old = viewport->layout())
  {
    while (QLayoutItem* item = old->takeAt(0))
    {
      delete item;
    }
    delete old;
  }
}

//-----------------------------------------------------------------------------
ctkLayoutManager::ctkLayoutManager(QObject* parent)
  : ctkLayoutManager(new ctkLayoutManagerPrivate(*this), nullptr, parent)
{
}

ctkLayoutManager::ctkLayoutManager(QWidget* viewport, QObject* parent)
  : ctkLayoutManager(new ctkLayoutManagerPrivate(*this), viewport, parent)
{
}

// The viewport is stored directly and nothing is laid out: there is no description yet, and
// virtual calls made here would not reach a subclass.
ctkLayoutManager::ctkLayoutManager(ctkLayoutManagerPrivate* pimpl, QWidget* viewport, QObject* parent)
  : QObject(parent)
  , d_ptr(pimpl)
{
  Q_D(ctkLayoutManager);
  d->init();
  d->Viewport = viewport;
}

ctkLayoutManager::~ctkLayoutManager() = default;

void ctkLayoutManager::setViewport(QWidget* widget)
{
  Q_D(ctkLayoutManager);
  if (widget == d->Viewport)
  {
    return;
  }
  if (d->Viewport)
  {
    d->CurrentViewport = d->Viewport;
    // This must run while the old viewport is still stored, because clearLayout() works on the
    // stored one.
    clearLayout();
  }
  d->Viewport = widget;
  // The description is kept across the change, so the same layout is built in the new viewport.
  // With a null widget the main viewport is skipped until another one is set.
  onViewportChanged();
}

QWidget* ctkLayoutManager::viewport() const
{
  Q_D(const ctkLayoutManager);
  return d->Viewport;
}

QWidget* ctkLayoutManager::viewport(const QString& name) const
{
  Q_D(const ctkLayoutManager);
  if (name.isEmpty() || name == QLatin1String("main"))
  {
    return d->Viewport;
  }
  return d->Viewports.value(name);
}

QStringList ctkLayoutManager::viewportNames() const
{
  Q_D(const ctkLayoutManager);
  return d->Viewports.keys();
}

bool ctkLayoutManager::isViewportUsedInLayout(const QString& name) const
{
  Q_D(const ctkLayoutManager);
  // The main viewport is recorded under the empty name, so "main" has to be translated before the
  // lookup.
  return d->UsedViewports.contains(name == QLatin1String("main") ? QString() : name);
}

QDomDocument ctkLayoutManager::layout() const
{
  Q_D(const ctkLayoutManager);
  return d->Layout;
}

int ctkLayoutManager::spacing() const
{
  Q_D(const ctkLayoutManager);
  return d->Spacing;
}

void ctkLayoutManager::setSpacing(int spacing)
{
  Q_D(ctkLayoutManager);
  d->Spacing = spacing;
  // Spacing is applied when layouts are created, so a new value needs a complete rebuild.
  setupLayout();
}

QList<QWidget*> ctkLayoutManager::viewsInLayout() const
{
  Q_D(const ctkLayoutManager);
  QList<QWidget*> views;
  for (const auto& placed : d->PlacedViews)
  {
    // A view destroyed since it was placed reads as null and is left out.
    if (placed.second)
    {
      views << placed.second;
    }
  }
  return views;
}

void ctkLayoutManager::refresh()
{
  setupLayout();
}

QWidget* ctkLayoutManager::createViewport(const QDomElement&, const QString& viewportName)
{
  qWarning() << "ctkLayoutManager::createViewport: no viewport named" << viewportName << "can be made";
  return nullptr;
}

void ctkLayoutManager::onViewportChanged()
{
  setupLayout();
}

void ctkLayoutManager::onViewportUsageChanged(const QString&) {}

// The order matters: the viewports are cleared first, which rescues the views from the containers,
// then the containers are deleted. PlacedViews is emptied last because both clearViewport() and
// the hiding loop go through it. The description stays, so refresh() can build the layout again.
void ctkLayoutManager::clearLayout()
{
  Q_D(ctkLayoutManager);
  d->clearViewport(d->Viewport);
  for (const QPointer<QWidget>& viewport : d->Viewports)
  {
    d->clearViewport(viewport);
  }
  for (const QPointer<QWidget>& container : d->Containers)
  {
    // A container nested in one already deleted has gone with it; its pointer is then null, and
    // deleting null does nothing.
    delete container;
  }
  d->Containers.clear();
  for (auto& placed : d->PlacedViews)
  {
    if (placed.second)
    {
      placed.second->hide();
    }
  }
  d->PlacedViews.clear();
}

void ctkLayoutManager::setupLayout()
{
  Q_D(ctkLayoutManager);
  // Copied before the rebuild, to find out below which viewports came into use or fell out of it.
  const QSet<QString> previouslyUsed = d->UsedViewports;
  clearLayout();
  d->UsedViewports.clear();
  const QDomElement root = d->Layout.documentElement();
  if (!root.isNull())
  {
    if (root.tagName() == QLatin1String("viewports"))
    {
      for (QDomElement viewport = root.firstChildElement(QStringLiteral("viewport")); !viewport.isNull();
           viewport = viewport.nextSiblingElement(QStringLiteral("viewport")))
      {
        QString name = viewport.attribute(QStringLiteral("name"));
        if (name == QLatin1String("main"))
        {
          name.clear();
        }
        setupViewport(viewport, name);
      }
    }
    else
    {
      setupViewport(root, QString());
    }
  }
  QSet<QString> changed = previouslyUsed;
  changed.unite(d->UsedViewports);
  for (const QString& name : changed)
  {
    // Names used both before and after are not reported. If the sets were "", "side" and now are
    // "", "top", the calls are for "side" and "top". They come after the build, so
    // isViewportUsedInLayout() already answers for the new layout.
    if (previouslyUsed.contains(name) != d->UsedViewports.contains(name))
    {
      onViewportUsageChanged(name);
    }
  }
}

void ctkLayoutManager::setupViewport(const QDomElement& layoutElement, const QString& viewportName)
{
  Q_D(ctkLayoutManager);
  QWidget* viewportWidget = nullptr;
  if (viewportName.isEmpty())
  {
    viewportWidget = d->Viewport;
  }
  else
  {
    viewportWidget = d->Viewports.value(viewportName);
    if (!viewportWidget)
    {
      // The widget is stored under its name and found there by later layouts. A null result is not
      // stored, so the next set-up asks again.
      viewportWidget = createViewport(layoutElement, viewportName);
      if (viewportWidget)
      {
        d->Viewports[viewportName] = viewportWidget;
      }
    }
  }
  if (!viewportWidget)
  {
    return;
  }
  // A "viewport" element holds the element to lay out.
  QDomElement content = layoutElement;
  if (layoutElement.tagName() == QLatin1String("viewport"))
  {
    content = layoutElement.firstChildElement();
  }
  if (content.isNull())
  {
    return;
  }
  // layoutFromXML() uses this as the parent of new splitters and tab widgets, so it must be set
  // before the element is processed.
  d->CurrentViewport = viewportWidget;
  // PlacedViews grows over all viewports of a layout. If the main viewport placed two views, the
  // next one starts at index 2 and does not set up the first two again.
  const int firstNewView = d->PlacedViews.size();
  QLayoutItem* item = processElement(content);
  if (!item)
  {
    return;
  }
  // setupLayout() cleared the viewport before the items were built.
  QLayout* layout = item->layout();
  // A lone view, a splitter or a tab widget comes as a widget item, and a viewport needs a layout,
  // so the widget is wrapped in a box.
  if (!layout)
  {
    QWidget* widget = d->widgetOf(item, viewportWidget);
    QVBoxLayout* box = new QVBoxLayout;
    if (widget)
    {
      box->addWidget(widget);
    }
    layout = box;
  }
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(d->Spacing);
  viewportWidget->setLayout(layout);
  // The early returns above skip this line, so a viewport for which nothing was built does not
  // count as used.
  d->UsedViewports.insert(viewportName);
  // The views are set up after setLayout() has made them descendants of the viewport; shown before
  // that, a view without a parent would appear as a window of its own.
  for (int i = firstNewView; i < d->PlacedViews.size(); ++i)
  {
    if (d->PlacedViews[i].second)
    {
      setupView(d->PlacedViews[i].first, d->PlacedViews[i].second);
    }
  }
  // Setting the views up shows them: the pages of a tab widget but its
  // current one go back out of sight (they showed through, unsized, over
  // the current page).
  for (const QPointer<QWidget>& container : d->Containers)
  {
    QTabWidget* tabs = qobject_cast<QTabWidget*>(container.data());
    // The test of tabs ends the loop at once for containers that are not tab widgets.
    for (int page = 0; tabs && page < tabs->count(); ++page)
    {
      if (page != tabs->currentIndex() && tabs->widget(page))
      {
        tabs->widget(page)->hide();
      }
    }
  }
}

void ctkLayoutManager::setLayout(const QDomDocument& newLayout)
{
  Q_D(ctkLayoutManager);
  // The comparison is by text, so a separately parsed document with the same content causes no
  // rebuild.
  if (newLayout.toString() == d->Layout.toString())
  {
    return;
  }
  d->Layout = newLayout;
  setupLayout();
}

QLayoutItem* ctkLayoutManager::processElement(QDomElement element)
{
  Q_D(ctkLayoutManager);
  if (element.tagName() == QLatin1String("layout"))
  {
    return processLayoutElement(element);
  }
  QWidget* view = viewFromXML(element);
  if (!view)
  {
    return nullptr;
  }
  // The element is stored with the view because setupView() needs both, and it runs later, once
  // the whole viewport is built.
  d->PlacedViews << qMakePair(element, QPointer<QWidget>(view));
  return new QWidgetItem(view);
}

// Creates the container first and then fills it item by item in document order. An "item" without
// a child element, or whose element gives nothing, is skipped and leaves no gap. Of several
// children in one "item", the first is used.
QLayoutItem* ctkLayoutManager::processLayoutElement(QDomElement layoutElement)
{
  Q_D(ctkLayoutManager);
  QLayoutItem* layoutItem = layoutFromXML(layoutElement);
  if (!layoutItem)
  {
    return nullptr;
  }
  for (QDomElement itemElement = layoutElement.firstChildElement(QStringLiteral("item")); !itemElement.isNull();
       itemElement = itemElement.nextSiblingElement(QStringLiteral("item")))
  {
    const QDomElement childElement = itemElement.firstChildElement();
    if (childElement.isNull())
    {
      continue;
    }
    // With "multiple" the child goes straight to viewsFromXML(), so it is taken as a view element
    // and not passed to processElement().
    if (itemElement.attribute(QStringLiteral("multiple")) == QLatin1String("true"))
    {
      for (QWidget* view : viewsFromXML(childElement))
      {
        if (view)
        {
          d->PlacedViews << qMakePair(childElement, QPointer<QWidget>(view));
          addChildItemToLayout(itemElement, new QWidgetItem(view), layoutItem);
        }
      }
      continue;
    }
    QLayoutItem* childItem = processElement(childElement);
    if (childItem)
    {
      addChildItemToLayout(itemElement, childItem, layoutItem);
    }
  }
  return layoutItem;
}

QLayoutItem* ctkLayoutManager::layoutFromXML(QDomElement layoutElement)
{
  Q_D(ctkLayoutManager);
  const QString type = layoutElement.attribute(QStringLiteral("type"), QStringLiteral("horizontal"));
  const bool split = layoutElement.attribute(QStringLiteral("split")) == QLatin1String("true");
  // "tab" and "grid" are decided before "split" is looked at, so "split" has no effect on them.
  if (type == QLatin1String("tab"))
  {
    QTabWidget* tabs = new QTabWidget(d->CurrentViewport);
    // Splitters and tab widgets are widgets and are listed for deletion. The grid and box layouts
    // made below are not listed; they go with the layout or container that holds them.
    d->Containers << tabs;
    return new QWidgetItem(tabs);
  }
  if (type == QLatin1String("grid"))
  {
    QGridLayout* grid = new QGridLayout;
    // Without this, nested layouts would add the style's default margins at every level.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(d->Spacing);
    return grid;
  }
  const bool vertical = type == QLatin1String("vertical");
  if (type != QLatin1String("horizontal") && !vertical)
  {
    qWarning() << "ctkLayoutManager::layoutFromXML: unknown layout type" << type << ", horizontal used";
  }
  if (split)
  {
    QSplitter* splitter = new QSplitter(vertical ? Qt::Vertical : Qt::Horizontal, d->CurrentViewport);
    splitter->setChildrenCollapsible(false);
    d->Containers << splitter;
    return new QWidgetItem(splitter);
  }
  QBoxLayout* box = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(d->Spacing);
  return box;
}

// Adds a child to whichever kind of parent layoutFromXML() made, and takes over childItem on every
// path. Layouts store the item itself; splitters and tab widgets need a widget, which widgetOf()
// takes out of it.
void ctkLayoutManager::addChildItemToLayout(QDomElement itemElement, QLayoutItem* childItem, QLayoutItem* layoutItem)
{
  Q_D(ctkLayoutManager);
  if (!childItem || !layoutItem)
  {
    delete childItem;
    return;
  }
  if (QGridLayout* grid = qobject_cast<QGridLayout*>(layoutItem->layout()))
  {
    const int row = itemElement.attribute(QStringLiteral("row"), QStringLiteral("0")).toInt();
    const int column = itemElement.attribute(QStringLiteral("column"), QStringLiteral("0")).toInt();
    const int rowSpan = itemElement.attribute(QStringLiteral("rowspan"), QStringLiteral("1")).toInt();
    const int columnSpan = itemElement.attribute(QStringLiteral("colspan"), QStringLiteral("1")).toInt();
    // An unreadable number converts to 0, so spans are raised to at least 1: a "rowspan" of "0" or
    // "abc" covers one row. QGridLayout would read a span of -1 as reaching to the edge.
    grid->addItem(childItem, row, column, qMax(1, rowSpan), qMax(1, columnSpan));
    return;
  }
  if (QBoxLayout* box = qobject_cast<QBoxLayout*>(layoutItem->layout()))
  {
    box->addItem(childItem);
    return;
  }
  QWidget* container = layoutItem->widget();
  if (QSplitter* splitter = qobject_cast<QSplitter*>(container))
  {
    QWidget* child = d->widgetOf(childItem, splitter);
    if (!child)
    {
      return;
    }
    splitter->addWidget(child);
    // A view kept from an earlier layout was hidden by clearLayout(), and a splitter does not show
    // by itself a part that was hidden explicitly.
    child->show();
    const int splitSize = itemElement.hasAttribute(QStringLiteral("splitSize"))
                            ? itemElement.attribute(QStringLiteral("splitSize")).toInt()
                            : -1;
    // A missing "splitSize" gives -1 and an unreadable one 0; both count as no size given.
    if (splitSize > 0)
    {
      QList<int> sizes = splitter->sizes();
      sizes[sizes.size() - 1] = splitSize;
      splitter->setSizes(sizes);
    }
    // This comes after addWidget() and is called for parts without a size too, so the keeper has
    // one weight for each part.
    ctkSplitterProportions::of(splitter)->addPart(splitSize);
    return;
  }
  if (QTabWidget* tabs = qobject_cast<QTabWidget*>(container))
  {
    QWidget* child = d->widgetOf(childItem, tabs);
    if (child)
    {
      // An item without a "name" gets a tab with an empty title.
      tabs->addTab(child, itemElement.attribute(QStringLiteral("name")));
    }
    return;
  }
  qWarning("ctkLayoutManager::addChildItemToLayout: the parent item is not a layout");
  // Deleting the item leaves a widget it holds alive.
  delete childItem;
}

void ctkLayoutManager::setupView(QDomElement, QWidget* view)
{
  if (view)
  {
    view->setVisible(true);
  }
}

QWidget* ctkLayoutManager::viewFromXML(QDomElement)
{
  return nullptr;
}

// Wraps the single view in a list, so a subclass that overrides viewFromXML() alone also works for
// items marked "multiple".
QList<QWidget*> ctkLayoutManager::viewsFromXML(QDomElement viewElement)
{
  QList<QWidget*> views;
  if (QWidget* view = viewFromXML(viewElement))
  {
    views << view;
  }
  return views;
}
