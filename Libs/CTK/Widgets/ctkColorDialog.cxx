/*
 * Moves the chooser of Qt's colour dialog into the first page of a tab widget, so that other
 * widgets can sit beside it as further tabs. Registered tabs are kept in a file-wide list;
 * getColor() lends them to a temporary dialog, connects their signals, runs it and stores the
 * chosen name for getColorName(). The destructor hands the lent widgets back before Qt would
 * delete them as children. An installed provider replaces this whole path.
 */
#include "ctkColorDialog.h"

#include <QDebug>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// One registered tab. The widget is held by QPointer because its owner may delete it between
// dialogs; getColor() then finds a null pointer and skips the entry. An empty signal means no
// connection is made.
struct DefaultTab
{
  int Index;
  QPointer<QWidget> Widget;
  QString Label;
  QByteArray ColorSignal;
  QByteArray NameSignal;
};

QList<DefaultTab>& defaultTabs()
{
  static QList<DefaultTab> tabs;
  return tabs;
}

int& defaultTabIndex()
{
  static int index = 0;
  return index;
}

QString& lastColorName()
{
  static QString name;
  return name;
}

ctkColorDialog::ColorProvider& provider()
{
  static ctkColorDialog::ColorProvider function;
  return function;
}
} // namespace

class ctkColorDialogPrivate
{
  Q_DECLARE_PUBLIC(ctkColorDialog);

protected:
  ctkColorDialog* const q_ptr;

public:
  explicit ctkColorDialogPrivate(ctkColorDialog& object)
    : q_ptr(&object)
  {
  }
  void init();

  QTabWidget* Tabs = nullptr;
  QWidget* BasicTab = nullptr;
  QString ColorName;
  // True only while setColor() runs, so that resetColorName() can tell a colour sent by a tab from
  // one picked in the standard chooser.
  bool SettingColor = false;
  QList<QPointer<QWidget>> BorrowedWidgets;
};

void ctkColorDialogPrivate::init()
{
  Q_Q(ctkColorDialog);
  // Qt's own widgets are needed here: a native platform dialog would give no layout to move into a
  // tab.
  q->setOption(QColorDialog::DontUseNativeDialog, true);
  QLayout* mainLayout = q->layout();
  Tabs = new QTabWidget(q);
  Tabs->setObjectName(QStringLiteral("ColorTabs"));
  BasicTab = new QWidget(Tabs);
  BasicTab->setObjectName(QStringLiteral("BasicTab"));
  QVBoxLayout* basicLayout = new QVBoxLayout(BasicTab);
  basicLayout->setContentsMargins(0, 0, 0, 0);
  if (mainLayout)
  {
    // Move the standard chooser into the first tab; the buttons stay below.
    QList<QLayoutItem*> items;
    while (QLayoutItem* item = mainLayout->takeAt(0))
    {
      items << item;
    }
    for (QLayoutItem* item : items)
    {
      if (qobject_cast<QDialogButtonBox*>(item->widget()))
      {
        continue;
      }
      if (QWidget* w = item->widget())
      {
        basicLayout->addWidget(w);
        delete item;
      }
      else if (QLayout* l = item->layout())
      {
        basicLayout->addLayout(l);
      }
      else
      {
        basicLayout->addItem(item);
      }
    }
    Tabs->addTab(BasicTab, ctkColorDialog::tr("Basic"));
    mainLayout->addWidget(Tabs);
    for (QLayoutItem* item : items)
    {
      if (qobject_cast<QDialogButtonBox*>(item->widget()))
      {
        mainLayout->addItem(item);
      }
    }
  }
  else
  {
    Tabs->addTab(BasicTab, ctkColorDialog::tr("Basic"));
  }
  QObject::connect(q, &QColorDialog::currentColorChanged, q, &ctkColorDialog::resetColorName);
}

//-----------------------------------------------------------------------------
ctkColorDialog::ctkColorDialog(QWidget* parent)
  : QColorDialog(parent)
  , d_ptr(new ctkColorDialogPrivate(*this))
{
  Q_D(ctkColorDialog);
  d->init();
}

ctkColorDialog::ctkColorDialog(const QColor& initial, QWidget* parent)
  : ctkColorDialog(parent)
{
  setCurrentColor(initial);
}

ctkColorDialog::~ctkColorDialog()
{
  Q_D(ctkColorDialog);
  // Default tabs belong to whoever registered them: give them back.
  for (const QPointer<QWidget>& widget : d->BorrowedWidgets)
  {
    if (widget)
    {
      widget->hide();
      widget->setParent(nullptr);
    }
  }
}

void ctkColorDialog::insertTab(int tabIndex, QWidget* widget, const QString& label)
{
  Q_D(ctkColorDialog);
  if (!widget)
  {
    qWarning() << "ctkColorDialog::insertTab: null widget";
    return;
  }
  // QTabWidget takes ownership of the widget, and an out-of-range index such as -1 appends it.
  d->Tabs->insertTab(tabIndex, widget, label);
}

void ctkColorDialog::removeTab(int index)
{
  Q_D(ctkColorDialog);
  d->Tabs->removeTab(index);
}

void ctkColorDialog::setCurrentTab(int index)
{
  Q_D(ctkColorDialog);
  d->Tabs->setCurrentIndex(index);
}

int ctkColorDialog::indexOf(QWidget* widget) const
{
  Q_D(const ctkColorDialog);
  return d->Tabs->indexOf(widget);
}

QWidget* ctkColorDialog::widget(int index) const
{
  Q_D(const ctkColorDialog);
  return d->Tabs->widget(index);
}

QString ctkColorDialog::colorName() const
{
  Q_D(const ctkColorDialog);
  return d->ColorName;
}

void ctkColorDialog::setColor(const QColor& color)
{
  Q_D(ctkColorDialog);
  // setCurrentColor() emits currentColorChanged synchronously, so resetColorName() runs while the
  // flag is set and leaves the name alone. A tab may therefore send its colour and its name in
  // either order.
  d->SettingColor = true;
  setCurrentColor(color);
  d->SettingColor = false;
}

void ctkColorDialog::setColorName(const QString& name)
{
  Q_D(ctkColorDialog);
  if (d->ColorName == name)
  {
    return;
  }
  d->ColorName = name;
  emit colorNameChanged(name);
}

void ctkColorDialog::resetColorName()
{
  Q_D(ctkColorDialog);
  // A colour picked in the standard chooser has no name.
  if (!d->SettingColor)
  {
    setColorName(QString());
  }
}

void ctkColorDialog::insertDefaultTab(int tabIndex, QWidget* widget, const QString& label, const char* colorSignal,
  const char* nameSignal)
{
  if (!widget)
  {
    qWarning() << "ctkColorDialog::insertDefaultTab: null widget";
    return;
  }
  DefaultTab tab;
  tab.Index = tabIndex;
  tab.Widget = widget;
  tab.Label = label;
  // Copied, so the caller's strings need not outlive this call; null becomes an empty array.
  tab.ColorSignal = colorSignal ? QByteArray(colorSignal) : QByteArray();
  tab.NameSignal = nameSignal ? QByteArray(nameSignal) : QByteArray();
  defaultTabs() << tab;
}

QColor ctkColorDialog::getColor(const QColor& initial, QWidget* parent, const QString& title,
  ColorDialogOptions options)
{
  // Cleared first, so a cancelled dialog, or a provider that does not call setLastColorName(),
  // leaves an empty name rather than one from an earlier call.
  lastColorName().clear();
  if (provider())
  {
    return provider()(initial, parent, title, options);
  }
  ctkColorDialog dialog(parent);
  if (!title.isEmpty())
  {
    dialog.setWindowTitle(title);
  }
  // setOptions() replaces the whole set, so the flag set in init() has to be added again.
  dialog.setOptions(options | QColorDialog::DontUseNativeDialog);
  dialog.setCurrentColor(initial);
  for (const DefaultTab& tab : defaultTabs())
  {
    if (!tab.Widget)
    {
      continue;
    }
    // Tabs go in by registration order, each index counting the tabs already there: 0 puts a
    // widget before Basic, -1 after everything so far.
    dialog.insertTab(tab.Index, tab.Widget, tab.Label);
    dialog.d_func()->BorrowedWidgets << tab.Widget;
    if (!tab.ColorSignal.isEmpty())
    {
      QObject::connect(tab.Widget, tab.ColorSignal.constData(), &dialog, SLOT(setColor(QColor)));
    }
    if (!tab.NameSignal.isEmpty())
    {
      QObject::connect(tab.Widget, tab.NameSignal.constData(), &dialog, SLOT(setColorName(QString)));
    }
  }
  // Chosen after all insertions, because inserting a tab before the current one shifts the current
  // index.
  dialog.setCurrentTab(defaultTabIndex());
  const int result = dialog.exec();
  for (const DefaultTab& tab : defaultTabs())
  {
    if (tab.Widget)
    {
      // Null signal and null slot act as wildcards, so both connections go at once.
      QObject::disconnect(tab.Widget, nullptr, &dialog, nullptr);
    }
  }
  if (result != QDialog::Accepted)
  {
    return QColor();
  }
  lastColorName() = dialog.colorName();
  return dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
}

QString ctkColorDialog::getColorName()
{
  return lastColorName();
}

void ctkColorDialog::setColorProvider(ColorProvider newProvider)
{
  // An empty function tests false in getColor(), which then opens the dialog again.
  provider() = std::move(newProvider);
}

ctkColorDialog::ColorProvider ctkColorDialog::colorProvider()
{
  return provider();
}

void ctkColorDialog::setLastColorName(const QString& name)
{
  lastColorName() = name;
}
