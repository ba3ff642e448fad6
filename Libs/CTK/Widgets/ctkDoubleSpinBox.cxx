/*
 * Puts a double spin box inside a widget that decides itself how many decimals are shown, accepted
 * and stored. The value and its bounds are kept in value space, while the inner box works in proxy
 * space, on the numbers the user reads. Calls from code pass through applyValue(), which rounds,
 * stores, redraws with the inner signals blocked and then emits; typing and stepping arrive
 * through onValueChanged(). Both paths round with roundedValue() at the current decimals, so the
 * decimals have to be settled before a value is rounded.
 */
#include "ctkDoubleSpinBox.h"

#include "ctkUtils.h"
#include "ctkValueProxy.h"
#include "ctkWidgetsUtils_p.h"

#include <QApplication>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <cfloat>
#include <cmath>

using namespace ctkWidgetsInternal;

//-----------------------------------------------------------------------------
// The Qt spin box inside: it keeps full precision and lets the owner decide
// how many decimals are shown and accepted.
class ctkQDoubleSpinBox : public QDoubleSpinBox
{
public:
  ctkQDoubleSpinBox(ctkDoubleSpinBoxPrivate* pimpl, QWidget* parent);

  // Formats with the owner's Decimals, not with the much larger decimals of the Qt box.
  QString textFromValue(double value) const override;
  double valueFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void stepBy(int steps) override;

  /// Rewrites the edit's text (e.g. after the decimals changed).
  void refreshText() { setPrefix(prefix()); }
  // Opens up lineEdit(), which is protected in the Qt class, to the owner.
  QLineEdit* edit() const { return lineEdit(); }

  /// Parses text without prefix/suffix; returns the number of decimals typed.
  bool parse(const QString& cleanText, double& value, int& decimals) const;

protected:
  void keyPressEvent(QKeyEvent* event) override;

  // Points back to the owner's private object, whose decimals and options steer text, validation
  // and keys; it isn't owned here.
  ctkDoubleSpinBoxPrivate* const d;
};

//-----------------------------------------------------------------------------
class ctkDoubleSpinBoxPrivate
{
  Q_DECLARE_PUBLIC(ctkDoubleSpinBox);

protected:
  ctkDoubleSpinBox* const q_ptr;

public:
  explicit ctkDoubleSpinBoxPrivate(ctkDoubleSpinBox& object);
  void init();

  double proxy(double value) const;
  double unproxy(double proxyValue) const;
  int boundDecimals(int decimals) const;
  int decimalsForValue(double value) const;
  /// Changes the shown decimals; returns true when they changed.
  bool setDecimalsInternal(int decimals);
  /// The value rounded at the current decimals, in value space, clamped.
  double roundedValue(double value) const;
  double clamp(double value) const;
  void updateInnerRange();
  void updateDisplay();
  void applyValue(double value, bool always);
  bool textShowsValue() const;
  void applyPendingDecimals();

  ctkQDoubleSpinBox* SpinBox = nullptr;
  // In value space, rounded at the decimals in use when it was set; the inner box holds its proxy
  // counterpart.
  double Value = 0.;
  double Minimum = 0.;
  double Maximum = 99.99;
  // The decimals shown now, which shortcuts, typing or the value may move away from
  // DefaultDecimals.
  int Decimals = 2;
  // The decimals asked for through setDecimals(). They also serve as the bound for DecimalsAsMin
  // and DecimalsAsMax.
  int DefaultDecimals = 2;
  // Decimals the user has typed beyond the shown ones, or -1 for none. They are noted while Qt
  // reads the text and applied afterwards, because applying them rewrites that text.
  mutable int PendingDecimals = -1;
  ctkDoubleSpinBox::DecimalsOptions DOption = ctkDoubleSpinBox::DecimalsByShortcuts;
  // Consulted by setValue(); the two explicit setters ignore it.
  ctkDoubleSpinBox::SetMode Mode = ctkDoubleSpinBox::SetIfDifferent;
  ctkDoubleSpinBox::SizeHintPolicy HintPolicy = ctkDoubleSpinBox::SizeHintByMinMax;
  bool InvertedControls = false;
  // Tells onValueChanged() that the inner box is being written by updateDisplay(), not by the
  // user.
  bool Updating = false;
  QPointer<ctkValueProxy> Proxy;
};

//-----------------------------------------------------------------------------
ctkQDoubleSpinBox::ctkQDoubleSpinBox(ctkDoubleSpinBoxPrivate* pimpl, QWidget* parent)
  : QDoubleSpinBox(parent)
  , d(pimpl)
{
  // Full precision inside: rounding is done by the owner.
  QDoubleSpinBox::setDecimals(DBL_MAX_10_EXP + DBL_DIG);
}

QString ctkQDoubleSpinBox::textFromValue(double value) const
{
  QLocale loc = locale();
  // Group separators would shift cursor positions and get in the way while typing, so 1234.5 at
  // two decimals has none.
  loc.setNumberOptions(loc.numberOptions() | QLocale::OmitGroupSeparator);
  QString text = loc.toString(value, 'f', d->Decimals);
  // Shows 5 as "5." so that a decimal can be typed straight after the point.
  if (d->Decimals == 0 && (d->DOption & ctkDoubleSpinBox::DecimalPointAlwaysVisible))
  {
    text += loc.decimalPoint();
  }
  return text;
}

bool ctkQDoubleSpinBox::parse(const QString& cleanText, double& value, int& decimals) const
{
  QString text = cleanText.trimmed();
  const QLocale loc = locale();
  text.remove(loc.groupSeparator());
  bool ok = false;
  value = loc.toDouble(text, &ok);
  if (!ok)
  {
    // Lets "1.5" be read in a locale with a decimal comma, as long as the point isn't its group
    // separator, which has been removed above.
    value = QLocale::c().toDouble(text, &ok);
  }
  // A missing sign gives -1, so the larger index is the one that was found. In "3.25" the point is
  // at 1 and the length is 4, which makes 2 decimals.
  const int point = qMax(text.indexOf(loc.decimalPoint()), text.indexOf(QLatin1Char('.')));
  decimals = point < 0 ? 0 : text.length() - point - 1;
  return ok;
}

double ctkQDoubleSpinBox::valueFromText(const QString& text) const
{
  QString clean = text;
  if (!prefix().isEmpty() && clean.startsWith(prefix()))
  {
    clean.remove(0, prefix().length());
  }
  if (!suffix().isEmpty() && clean.endsWith(suffix()))
  {
    clean.chop(suffix().length());
  }
  double value = 0.;
  int decimals = 0;
  if (!parse(clean, value, decimals))
  {
    // Text that can't be read keeps the current value instead of falling to 0.
    return this->value();
  }
  if (decimals > d->Decimals && (d->DOption & ctkDoubleSpinBox::DecimalsByKey))
  {
    d->PendingDecimals = d->boundDecimals(decimals);
  }
  return value;
}

// Checks from the outside in: prefix and suffix must be intact, then the characters, the number,
// its decimals and last the range. Invalid refuses the keystroke, while Intermediate lets an
// unfinished text stand.
QValidator::State ctkQDoubleSpinBox::validate(QString& input, int& pos) const
{
  Q_UNUSED(pos);
  QString clean = input;
  if (!prefix().isEmpty())
  {
    if (!clean.startsWith(prefix()))
    {
      return QValidator::Invalid;
    }
    clean.remove(0, prefix().length());
  }
  if (!suffix().isEmpty())
  {
    if (!clean.endsWith(suffix()))
    {
      return QValidator::Invalid;
    }
    clean.chop(suffix().length());
  }
  clean = clean.trimmed();
  const QLocale loc = locale();
  // An empty field, a lone sign or a lone point is the start of a number, so it has to be allowed
  // while typing.
  if (clean.isEmpty() || clean == QString(loc.negativeSign()) || clean == QString(loc.positiveSign()) ||
      clean == QString(loc.decimalPoint()))
  {
    return QValidator::Intermediate;
  }
  for (const QChar c : clean)
  {
    if (!c.isDigit() && c != loc.decimalPoint() && c != QLatin1Char('.') && c != loc.negativeSign() &&
        c != loc.positiveSign() && c != loc.groupSeparator())
    {
      return QValidator::Invalid;
    }
  }
  double value = 0.;
  int decimals = 0;
  if (!parse(clean, value, decimals))
  {
    return QValidator::Invalid;
  }
  // With two decimals shown, "1.234" is refused unless DecimalsByKey is set. Even then the count
  // must survive boundDecimals(), so DecimalsAsMax still stops it at the default.
  if (decimals > d->Decimals)
  {
    const bool byKey = d->DOption & ctkDoubleSpinBox::DecimalsByKey;
    if (!byKey || decimals > d->boundDecimals(decimals))
    {
      return QValidator::Invalid;
    }
  }
  // Out of range is not yet wrong: in a range of 10 to 20, the "1" on the way to "15" has to pass.
  if (value < minimum() || value > maximum())
  {
    return QValidator::Intermediate;
  }
  return QValidator::Acceptable;
}

// Qt routes arrow keys, buttons, wheel and stepUp() or stepDown() through here, so one change of
// sign inverts them all.
void ctkQDoubleSpinBox::stepBy(int steps)
{
  QDoubleSpinBox::stepBy(d->InvertedControls ? -steps : steps);
}

void ctkQDoubleSpinBox::keyPressEvent(QKeyEvent* event)
{
  const QString typed = event->text();
  const bool isDigit = typed.size() == 1 && typed.at(0).isDigit();
  QLineEdit* le = lineEdit();
  // A selection is replaced by the typed digit in the usual way, so the special handling below is
  // skipped.
  if (isDigit && !le->hasSelectedText())
  {
    const QString text = le->text();
    const int point = qMax(text.indexOf(locale().decimalPoint()), text.indexOf(QLatin1Char('.')));
    const int cursor = le->cursorPosition();
    // Index just past the last decimal, leaving out the suffix: "1.25 mm" with the suffix " mm"
    // gives 4, and 2 typed decimals after the point at 1.
    const int decimalsEnd = text.length() - suffix().length();
    if (point >= 0 && cursor > point && cursor <= decimalsEnd)
    {
      const int typedDecimals = decimalsEnd - point - 1;
      if ((d->DOption & ctkDoubleSpinBox::ReplaceDecimals) && cursor < decimalsEnd)
      {
        // Overwrite the digit after the cursor.
        le->setSelection(cursor, 1);
      }
      else if ((d->DOption & ctkDoubleSpinBox::InsertDecimals) && typedDecimals >= d->Decimals &&
               !(d->DOption & ctkDoubleSpinBox::DecimalsByKey))
      {
        // Insert the digit and drop the last decimal to keep the count.
        QString newText = text;
        // Typing 7 behind the point of "1.25" gives "1.725", and removing the character at index 4
        // leaves "1.72". With the cursor behind the last decimal, the digit just typed is the one
        // that drops out.
        newText.insert(cursor, typed);
        newText.remove(decimalsEnd, 1);
        le->setText(newText);
        le->setCursorPosition(cursor + 1);
        event->accept();
        // Skips the base class, which would otherwise insert the digit a second time.
        return;
      }
    }
  }
  QDoubleSpinBox::keyPressEvent(event);
}

//-----------------------------------------------------------------------------
ctkDoubleSpinBoxPrivate::ctkDoubleSpinBoxPrivate(ctkDoubleSpinBox& object)
  : q_ptr(&object)
{
}

void ctkDoubleSpinBoxPrivate::init()
{
  Q_Q(ctkDoubleSpinBox);
  SpinBox = new ctkQDoubleSpinBox(this, q);
  SpinBox->setObjectName(QStringLiteral("SpinBox"));
  // The range has to come before the value, because the inner box clamps what it is given to the
  // range it has.
  updateInnerRange();
  updateDisplay();
  QHBoxLayout* layout = new QHBoxLayout(q);
  layout->addWidget(SpinBox);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  q->setLayout(layout);
  q->setSizePolicy(SpinBox->sizePolicy());
  q->setFocusPolicy(SpinBox->focusPolicy());
  q->setFocusProxy(SpinBox);
  // Brings the inner box's key presses to eventFilter(), where the Ctrl shortcuts for decimals are
  // handled.
  SpinBox->installEventFilter(q);
  QObject::connect(SpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), q, &ctkDoubleSpinBox::onValueChanged);
  QObject::connect(SpinBox, &QDoubleSpinBox::editingFinished, q, [this, q]() {
    // Applied before the signal, so that a connected slot already sees the decimals the user
    // typed.
    applyPendingDecimals();
    emit q->editingFinished();
  });
}

double ctkDoubleSpinBoxPrivate::proxy(double value) const
{
  return Proxy ? Proxy->proxyValueFromValue(value) : value;
}

double ctkDoubleSpinBoxPrivate::unproxy(double proxyValue) const
{
  return Proxy ? Proxy->valueFromProxyValue(proxyValue) : proxyValue;
}

// With a default of 2, DecimalsAsMin lifts 1 to 2 and DecimalsAsMax lowers 4 to 2; both together
// pin the result to 2.
int ctkDoubleSpinBoxPrivate::boundDecimals(int decimals) const
{
  if (DOption & ctkDoubleSpinBox::DecimalsAsMin)
  {
    decimals = qMax(decimals, DefaultDecimals);
  }
  if (DOption & ctkDoubleSpinBox::DecimalsAsMax)
  {
    decimals = qMin(decimals, DefaultDecimals);
  }
  return qBound(0, decimals, MaximumDecimals);
}

// Counted on the proxy value, since that is the number on display.
int ctkDoubleSpinBoxPrivate::decimalsForValue(double value) const
{
  return boundDecimals(ctk::significantDecimals(proxy(value), DefaultDecimals));
}

// Changes the display and leaves Value as it is; a caller that lowers the decimals and wants the
// value rounded has to call applyValue() afterwards.
bool ctkDoubleSpinBoxPrivate::setDecimalsInternal(int decimals)
{
  Q_Q(ctkDoubleSpinBox);
  decimals = qBound(0, decimals, MaximumDecimals);
  if (decimals == Decimals)
  {
    return false;
  }
  Decimals = decimals;
  // Setting the same prefix again makes Qt build the text anew through textFromValue().
  SpinBox->refreshText();
  q->updateGeometry();
  emit q->decimalsChanged(Decimals);
  return true;
}

double ctkDoubleSpinBoxPrivate::clamp(double value) const
{
  return qBound(Minimum, value, Maximum);
}

// Clamps first, then rounds the number the user sees and converts it back, so 3.14159 at two
// decimals becomes 3.14 when there is no proxy.
double ctkDoubleSpinBoxPrivate::roundedValue(double value) const
{
  value = clamp(value);
  double rounded = roundToDecimals(proxy(value), Decimals);
  if (Proxy)
  {
    rounded = unproxy(rounded);
  }
  // Rounding must not leave the range (e.g. max 1.005 shown with 2 decimals).
  if (rounded > Maximum || rounded < Minimum)
  {
    return value;
  }
  return rounded;
}

void ctkDoubleSpinBoxPrivate::updateInnerRange()
{
  const bool wasBlocked = SpinBox->blockSignals(true);
  const double a = proxy(Minimum);
  const double b = proxy(Maximum);
  // A proxy that reverses the direction maps the minimum above the maximum, so the two are sorted
  // before Qt gets them.
  SpinBox->setRange(qMin(a, b), qMax(a, b));
  SpinBox->blockSignals(wasBlocked);
}

// Writes Value into the inner box without letting it look like an edit by the user. The inner box
// receives the full proxy value; the cut to the shown decimals happens in its text.
void ctkDoubleSpinBoxPrivate::updateDisplay()
{
  const bool wasBlocked = SpinBox->blockSignals(true);
  Updating = true;
  SpinBox->setValue(proxy(Value));
  SpinBox->refreshText();
  Updating = false;
  SpinBox->blockSignals(wasBlocked);
}

// Sends the typed number through the same rounding as a stored value, so the two can be compared
// exactly: "1.5" and "1.50" both stand for 1.5. A text that can't be read counts as not showing
// the value.
bool ctkDoubleSpinBoxPrivate::textShowsValue() const
{
  double typed = 0.;
  int typedDecimals = 0;
  if (!SpinBox->parse(SpinBox->cleanText(), typed, typedDecimals))
  {
    return false;
  }
  return roundedValue(unproxy(roundToDecimals(typed, Decimals))) == Value;
}

// Common path of the value setters. With always set, an unchanged value is stored, drawn and
// signalled again; without it, the signals are sent for a real change.
void ctkDoubleSpinBoxPrivate::applyValue(double value, bool always)
{
  Q_Q(ctkDoubleSpinBox);
  if (std::isnan(value))
  {
    qWarning() << "ctkDoubleSpinBox::setValue: NaN is not a valid value, ignored";
    return;
  }
  if (DOption & ctkDoubleSpinBox::DecimalsByValue)
  {
    // Comes before the rounding, which uses the decimals: 0.125 would otherwise be stored at the
    // two decimals of the previous value.
    setDecimalsInternal(decimalsForValue(clamp(value)));
  }
  const double newValue = roundedValue(value);
  if (!always && newValue == Value)
  {
    // The same value often comes straight back while the user types (a panel
    // writes it to its node and shows the node again): a text that already
    // stands for it, such as "0" on the way to "0.4", stays as typed.
    if (!textShowsValue())
    {
      updateDisplay();
    }
    return;
  }
  // Stored before the signals, so a slot that reads value() or text() gets the new state.
  Value = newValue;
  updateDisplay();
  emit q->valueChanged(Value);
  emit q->valueChanged(SpinBox->text());
}

void ctkDoubleSpinBoxPrivate::applyPendingDecimals()
{
  if (PendingDecimals >= 0)
  {
    const int pending = PendingDecimals;
    // Cleared before the change, because decimalsChanged() may lead back here and the same request
    // must not run twice.
    PendingDecimals = -1;
    setDecimalsInternal(pending);
  }
}

//-----------------------------------------------------------------------------
ctkDoubleSpinBox::ctkDoubleSpinBox(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkDoubleSpinBoxPrivate(*this))
{
  Q_D(ctkDoubleSpinBox);
  d->init();
}

ctkDoubleSpinBox::ctkDoubleSpinBox(SetMode mode, QWidget* parent)
  : ctkDoubleSpinBox(parent)
{
  // The mode takes effect after the first display and touches no value, so it can safely be set
  // last.
  setSetMode(mode);
}

ctkDoubleSpinBox::~ctkDoubleSpinBox()
{
  Q_D(ctkDoubleSpinBox);
  // A proxy that outlives this part of the widget (a child of a subclass,
  // deleted with the QWidget's children) must not call back into it.
  if (d->Proxy)
  {
    disconnect(d->Proxy, nullptr, this, nullptr);
  }
  // The focus-out that QWidget's destructor sends to a focused inner spin
  // box validates its text through this part, which is gone by then: let the
  // focus go while it is alive.
  QWidget* focused = QApplication::focusWidget();
  if (focused && (focused == this || this->isAncestorOf(focused)))
  {
    focused->clearFocus();
  }
}

double ctkDoubleSpinBox::value() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->Value;
}

// The number as the user reads it, in proxy space, whereas value() stays in value space.
double ctkDoubleSpinBox::displayedValue() const
{
  Q_D(const ctkDoubleSpinBox);
  return roundToDecimals(d->proxy(d->Value), d->Decimals);
}

// Takes a number in proxy space and then follows setValue(), including its mode, clamping and
// rounding.
void ctkDoubleSpinBox::setDisplayedValue(double displayedValue)
{
  Q_D(ctkDoubleSpinBox);
  setValue(d->unproxy(displayedValue));
}

QString ctkDoubleSpinBox::text() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->SpinBox->text();
}

QString ctkDoubleSpinBox::cleanText() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->SpinBox->cleanText();
}

Qt::Alignment ctkDoubleSpinBox::alignment() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->SpinBox->alignment();
}

void ctkDoubleSpinBox::setAlignment(Qt::Alignment flag)
{
  Q_D(ctkDoubleSpinBox);
  d->SpinBox->setAlignment(flag);
}

bool ctkDoubleSpinBox::hasFrame() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->SpinBox->hasFrame();
}

void ctkDoubleSpinBox::setFrame(bool frame)
{
  Q_D(ctkDoubleSpinBox);
  d->SpinBox->setFrame(frame);
}

QString ctkDoubleSpinBox::prefix() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->SpinBox->prefix();
}

void ctkDoubleSpinBox::setPrefix(const QString& prefix)
{
  Q_D(ctkDoubleSpinBox);
  d->SpinBox->setPrefix(prefix);
  updateGeometry();
}

QString ctkDoubleSpinBox::suffix() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->SpinBox->suffix();
}

void ctkDoubleSpinBox::setSuffix(const QString& suffix)
{
  Q_D(ctkDoubleSpinBox);
  d->SpinBox->setSuffix(suffix);
  updateGeometry();
}

double ctkDoubleSpinBox::singleStep() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->SpinBox->singleStep();
}

void ctkDoubleSpinBox::setSingleStep(double value)
{
  Q_D(ctkDoubleSpinBox);
  // Zero is accepted here; the negated test refuses negative steps and NaN alike.
  if (!(value >= 0.))
  {
    qWarning() << "ctkDoubleSpinBox::setSingleStep: invalid step" << value << ", ignored";
    return;
  }
  // Handed over unconverted, so a step is measured in the displayed unit.
  d->SpinBox->setSingleStep(value);
  if (d->DOption & DecimalsByValue)
  {
    // A fine step may raise the decimals so that stepping becomes visible; qMax() keeps a coarse
    // one from lowering them.
    d->setDecimalsInternal(qMax(d->Decimals, d->boundDecimals(ctk::significantDecimals(value, d->DefaultDecimals))));
  }
}

double ctkDoubleSpinBox::minimum() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->Minimum;
}

void ctkDoubleSpinBox::setMinimum(double min)
{
  Q_D(ctkDoubleSpinBox);
  // A minimum above the maximum pulls the maximum up with it, and setMaximum() does the same
  // downwards.
  setRange(min, qMax(min, d->Maximum));
}

double ctkDoubleSpinBox::maximum() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->Maximum;
}

void ctkDoubleSpinBox::setMaximum(double max)
{
  Q_D(ctkDoubleSpinBox);
  setRange(qMin(max, d->Minimum), max);
}

void ctkDoubleSpinBox::setRange(double min, double max)
{
  Q_D(ctkDoubleSpinBox);
  if (std::isnan(min) || std::isnan(max))
  {
    qWarning() << "ctkDoubleSpinBox::setRange: NaN bound, ignored";
    return;
  }
  if (max < min)
  {
    max = min;
  }
  d->Minimum = min;
  d->Maximum = max;
  d->updateInnerRange();
  // Rounds as well as clamps. If that changes the value, both signals follow; if not, the box is
  // just redrawn.
  const double clamped = d->roundedValue(d->Value);
  if (clamped != d->Value)
  {
    d->Value = clamped;
    d->updateDisplay();
    emit valueChanged(d->Value);
    emit valueChanged(d->SpinBox->text());
  }
  else
  {
    d->updateDisplay();
  }
  updateGeometry();
}

int ctkDoubleSpinBox::decimals() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->Decimals;
}

void ctkDoubleSpinBox::setDecimals(int decimals)
{
  Q_D(ctkDoubleSpinBox);
  // Stored first, because boundDecimals() and decimalsForValue() read it on the next line.
  d->DefaultDecimals = qBound(0, decimals, MaximumDecimals);
  const int shown = (d->DOption & DecimalsByValue) ? d->decimalsForValue(d->Value) : d->DefaultDecimals;
  d->setDecimalsInternal(shown);
  // Fewer decimals round the value.
  d->applyValue(d->Value, false);
}

ctkDoubleSpinBox::DecimalsOptions ctkDoubleSpinBox::decimalsOption() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->DOption;
}

// Adjusts the shown decimals to the new options but doesn't round the stored value.
void ctkDoubleSpinBox::setDecimalsOption(DecimalsOptions option)
{
  Q_D(ctkDoubleSpinBox);
  if (option == d->DOption)
  {
    return;
  }
  d->DOption = option;
  if (option & DecimalsByValue)
  {
    d->setDecimalsInternal(d->decimalsForValue(d->Value));
  }
  else
  {
    d->setDecimalsInternal(d->boundDecimals(d->Decimals));
  }
  // Needed even when the count stays the same, since DecimalPointAlwaysVisible changes the text on
  // its own.
  d->SpinBox->refreshText();
}

ctkDoubleSpinBox::SetMode ctkDoubleSpinBox::setMode() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->Mode;
}

void ctkDoubleSpinBox::setSetMode(SetMode mode)
{
  Q_D(ctkDoubleSpinBox);
  d->Mode = mode;
}

bool ctkDoubleSpinBox::invertedControls() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->InvertedControls;
}

void ctkDoubleSpinBox::setInvertedControls(bool invert)
{
  Q_D(ctkDoubleSpinBox);
  d->InvertedControls = invert;
}

ctkDoubleSpinBox::SizeHintPolicy ctkDoubleSpinBox::sizeHintPolicy() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->HintPolicy;
}

void ctkDoubleSpinBox::setSizeHintPolicy(SizeHintPolicy policy)
{
  Q_D(ctkDoubleSpinBox);
  d->HintPolicy = policy;
  updateGeometry();
}

bool ctkDoubleSpinBox::keyboardTracking() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->SpinBox->keyboardTracking();
}

void ctkDoubleSpinBox::setKeyboardTracking(bool tracking)
{
  Q_D(ctkDoubleSpinBox);
  d->SpinBox->setKeyboardTracking(tracking);
}

bool ctkDoubleSpinBox::isReadOnly() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->SpinBox->isReadOnly();
}

void ctkDoubleSpinBox::setReadOnly(bool readOnly)
{
  Q_D(ctkDoubleSpinBox);
  d->SpinBox->setReadOnly(readOnly);
}

// Rounds at the shown decimals like a stored value, but doesn't clamp, so the result may lie
// outside the range.
double ctkDoubleSpinBox::round(double value) const
{
  Q_D(const ctkDoubleSpinBox);
  const double rounded = roundToDecimals(d->proxy(value), d->Decimals);
  return d->Proxy ? d->unproxy(rounded) : rounded;
}

QDoubleSpinBox* ctkDoubleSpinBox::spinBox() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->SpinBox;
}

QLineEdit* ctkDoubleSpinBox::lineEdit() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->SpinBox->edit();
}

// The proxy is watched, not owned, and null removes it. The old one is disconnected before the new
// one is stored, so its later changes no longer reach this box.
void ctkDoubleSpinBox::setValueProxy(ctkValueProxy* proxy)
{
  Q_D(ctkDoubleSpinBox);
  if (proxy == d->Proxy)
  {
    return;
  }
  onValueProxyAboutToBeModified();
  if (d->Proxy)
  {
    disconnect(d->Proxy, nullptr, this, nullptr);
  }
  d->Proxy = proxy;
  if (d->Proxy)
  {
    connect(d->Proxy, &ctkValueProxy::proxyAboutToBeModified, this, &ctkDoubleSpinBox::onValueProxyAboutToBeModified);
    connect(d->Proxy, &ctkValueProxy::proxyModified, this, &ctkDoubleSpinBox::onValueProxyModified);
    // The QPointer is already null when this signal arrives, so the box falls back to showing
    // plain values.
    connect(d->Proxy, &QObject::destroyed, this, &ctkDoubleSpinBox::onValueProxyModified);
  }
  onValueProxyModified();
}

ctkValueProxy* ctkDoubleSpinBox::valueProxy() const
{
  Q_D(const ctkDoubleSpinBox);
  return d->Proxy;
}

void ctkDoubleSpinBox::onValueProxyAboutToBeModified() {}

// The value stays as it is and valueChanged() isn't sent; the inner range, the decimals if they
// follow the value, and the text are worked out again.
void ctkDoubleSpinBox::onValueProxyModified()
{
  Q_D(ctkDoubleSpinBox);
  d->updateInnerRange();
  if (d->DOption & DecimalsByValue)
  {
    d->setDecimalsInternal(d->decimalsForValue(d->Value));
  }
  d->updateDisplay();
}

QSize ctkDoubleSpinBox::sizeHint() const
{
  Q_D(const ctkDoubleSpinBox);
  QSize hint = d->SpinBox->sizeHint();
  if (d->HintPolicy == SizeHintByValue)
  {
    const QFontMetrics fm(d->SpinBox->font());
    const int textWidth = fm.horizontalAdvance(d->SpinBox->text() + QLatin1Char(' '));
    const QString longest =
      d->SpinBox->prefix() + d->SpinBox->textFromValue(d->proxy(d->Maximum)) + d->SpinBox->suffix() + QLatin1Char(' ');
    // What Qt's hint holds besides the text of the maximum, such as frame and buttons. With a hint
    // of 100, a longest text of 60 and a current text of 25, the extra is 40 and the width becomes
    // 65.
    const int extra = hint.width() - fm.horizontalAdvance(longest);
    hint.setWidth(qMax(textWidth + qMax(extra, 0), 20));
  }
  return hint;
}

QSize ctkDoubleSpinBox::minimumSizeHint() const
{
  Q_D(const ctkDoubleSpinBox);
  // Under SizeHintByValue both hints are equal, so a layout that respects them doesn't squeeze the
  // box below its current text.
  return d->HintPolicy == SizeHintByValue ? sizeHint() : d->SpinBox->minimumSizeHint();
}

void ctkDoubleSpinBox::setValue(double value)
{
  Q_D(ctkDoubleSpinBox);
  d->applyValue(value, d->Mode == SetAlways);
}

void ctkDoubleSpinBox::setValueIfDifferent(double value)
{
  Q_D(ctkDoubleSpinBox);
  d->applyValue(value, false);
}

void ctkDoubleSpinBox::setValueAlways(double value)
{
  Q_D(ctkDoubleSpinBox);
  d->applyValue(value, true);
}

// Steps the inner box with its signals on, so the result returns through onValueChanged() as if
// the user had stepped, inverted controls included.
void ctkDoubleSpinBox::stepUp()
{
  Q_D(ctkDoubleSpinBox);
  d->SpinBox->stepUp();
}

void ctkDoubleSpinBox::stepDown()
{
  Q_D(ctkDoubleSpinBox);
  d->SpinBox->stepDown();
}

void ctkDoubleSpinBox::onValueChanged()
{
  Q_D(ctkDoubleSpinBox);
  if (d->Updating)
  {
    return;
  }
  // Has to precede the rounding: a typed "1.234" would otherwise be cut to the two decimals shown
  // before.
  d->applyPendingDecimals();
  // The user typed or stepped: the text is the truth, in proxy space.
  const double shown = roundToDecimals(d->SpinBox->value(), d->Decimals);
  const double newValue = d->roundedValue(d->unproxy(shown));
  if (newValue == d->Value)
  {
    return;
  }
  d->Value = newValue;
  // Redrawn just when rounding changed the number, so that the text and cursor are left alone
  // during normal typing.
  if (shown != d->SpinBox->value())
  {
    d->updateDisplay();
  }
  emit valueChanged(d->Value);
  emit valueChanged(d->SpinBox->text());
}

bool ctkDoubleSpinBox::eventFilter(QObject* object, QEvent* event)
{
  Q_D(ctkDoubleSpinBox);
  if (object == d->SpinBox && event->type() == QEvent::KeyPress && (d->DOption & DecimalsByShortcuts))
  {
    QKeyEvent* keyEvent = static_cast<QKeyEvent*>(event);
    if (keyEvent->modifiers() & Qt::ControlModifier)
    {
      // Below 0 means there is nothing to do. Ctrl and minus at 0 decimals also ends up at -1, and
      // the key then goes on to the spin box.
      int newDecimals = -1;
      switch (keyEvent->key())
      {
        case Qt::Key_Plus:
        // On many keyboards plus is the shifted equals key, so both count, and likewise underscore
        // and minus.
        case Qt::Key_Equal: newDecimals = d->Decimals + 1; break;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: newDecimals = d->Decimals - 1; break;
        case Qt::Key_0: newDecimals = d->DefaultDecimals; break;
        default: break;
      }
      if (newDecimals >= 0)
      {
        // Shortcuts may pass beyond the default unless it is a bound.
        int bounded = qBound(0, newDecimals, MaximumDecimals);
        if (d->DOption & DecimalsAsMin)
        {
          bounded = qMax(bounded, d->DefaultDecimals);
        }
        if (d->DOption & DecimalsAsMax)
        {
          bounded = qMin(bounded, d->DefaultDecimals);
        }
        d->setDecimalsInternal(bounded);
        // Fewer decimals round the value, which can emit valueChanged(): 1.26 becomes 1.3 at one
        // decimal, and going back to two shows 1.30.
        d->applyValue(d->Value, false);
        // Consumes the key, so the line edit doesn't act on the shortcut as well.
        return true;
      }
    }
  }
  return QWidget::eventFilter(object, event);
}
