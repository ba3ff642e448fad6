#ifndef ctkDoubleSpinBox_h
#define ctkDoubleSpinBox_h

#include "ctkWidgetsExport.h"

#include <QWidget>
#include <QScopedPointer>

class QDoubleSpinBox;
class QLineEdit;
class ctkValueProxy;
class ctkDoubleSpinBoxPrivate;

/// \brief A double spin box with flexible decimals and a value proxy.
///
/// The value is kept rounded to the number of decimals shown (in proxy
/// space when a value proxy is set). The decimals can follow the value
/// (DecimalsByValue), grow while typing (DecimalsByKey) or be changed with
/// Ctrl+'+', Ctrl+'-' and Ctrl+'0' (DecimalsByShortcuts).
class CTKWIDGETS_EXPORT ctkDoubleSpinBox : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
  Q_PROPERTY(bool frame READ hasFrame WRITE setFrame)
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
  Q_PROPERTY(QString cleanText READ cleanText)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
  Q_PROPERTY(DecimalsOptions decimalsOption READ decimalsOption WRITE setDecimalsOption)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)
  Q_PROPERTY(SetMode setMode READ setMode WRITE setSetMode)
  Q_PROPERTY(bool invertedControls READ invertedControls WRITE setInvertedControls)
  Q_PROPERTY(SizeHintPolicy sizeHintPolicy READ sizeHintPolicy WRITE setSizeHintPolicy)
  Q_PROPERTY(bool keyboardTracking READ keyboardTracking WRITE setKeyboardTracking)
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
  enum SetMode
  {
    SetAlways,
    SetIfDifferent,
  };
  Q_ENUM(SetMode)

  enum DecimalsOption
  {
    DecimalsByShortcuts = 0x001,
    DecimalsByKey = 0x002,
    DecimalsByValue = 0x004,
    InsertDecimals = 0x008,
    ReplaceDecimals = 0x010,
    DecimalsAsMax = 0x020,
    DecimalsAsMin = 0x040,
    DecimalPointAlwaysVisible = 0x080,
  };
  Q_DECLARE_FLAGS(DecimalsOptions, DecimalsOption)
  Q_FLAG(DecimalsOptions)

  enum SizeHintPolicy
  {
    SizeHintByMinMax,
    SizeHintByValue,
  };
  Q_ENUM(SizeHintPolicy)

  explicit ctkDoubleSpinBox(QWidget* parent = nullptr);
  ctkDoubleSpinBox(SetMode mode, QWidget* parent = nullptr);
  ~ctkDoubleSpinBox() override;

  /// The value, rounded to the decimals shown.
  double value() const;
  /// The value as shown (in proxy space when a proxy is set).
  double displayedValue() const;
  void setDisplayedValue(double displayedValue);
  /// The text without prefix, suffix and surrounding spaces.
  QString text() const;
  QString cleanText() const;

  Qt::Alignment alignment() const;
  void setAlignment(Qt::Alignment flag);
  bool hasFrame() const;
  void setFrame(bool frame);
  QString prefix() const;
  void setPrefix(const QString& prefix);
  QString suffix() const;
  void setSuffix(const QString& suffix);
  double singleStep() const;
  void setSingleStep(double value);
  double minimum() const;
  void setMinimum(double min);
  double maximum() const;
  void setMaximum(double max);
  void setRange(double min, double max);
  int decimals() const;
  DecimalsOptions decimalsOption() const;
  void setDecimalsOption(DecimalsOptions option);
  SetMode setMode() const;
  void setSetMode(SetMode mode);
  bool invertedControls() const;
  void setInvertedControls(bool invert);
  SizeHintPolicy sizeHintPolicy() const;
  void setSizeHintPolicy(SizeHintPolicy policy);
  bool keyboardTracking() const;
  void setKeyboardTracking(bool tracking);
  bool isReadOnly() const;
  void setReadOnly(bool readOnly);

  /// Rounds value to the current decimals (in value space).
  double round(double value) const;

  /// The inner Qt spin box and its line edit.
  QDoubleSpinBox* spinBox() const;
  QLineEdit* lineEdit() const;

  void setValueProxy(ctkValueProxy* proxy);
  ctkValueProxy* valueProxy() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

public Q_SLOTS:
  /// Sets the value following setMode().
  void setValue(double value);
  /// Sets the value only when it differs once rounded.
  void setValueIfDifferent(double value);
  /// Sets the value and emits valueChanged even when it is the same.
  void setValueAlways(double value);
  void stepUp();
  void stepDown();
  void setDecimals(int decimals);

Q_SIGNALS:
  void valueChanged(double value);
  void valueChanged(const QString& text);
  void editingFinished();
  void decimalsChanged(int decimals);

protected Q_SLOTS:
  void onValueChanged();
  void onValueProxyAboutToBeModified();
  void onValueProxyModified();

protected:
  bool eventFilter(QObject* object, QEvent* event) override;

  QScopedPointer<ctkDoubleSpinBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkDoubleSpinBox)
  Q_DISABLE_COPY(ctkDoubleSpinBox)
  friend class ctkQDoubleSpinBox;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ctkDoubleSpinBox::DecimalsOptions)

#endif
