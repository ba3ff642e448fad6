#ifndef ButtonGroupWidgetWrapper_h
#define ButtonGroupWidgetWrapper_h

#include "qTarnelBaseQTCLIExport.h"

#include <QWidget>

class QButtonGroup;

/// \brief The widget of an enumeration parameter: a group of radio buttons,
/// each carrying its element in the property "EnumeratedValue".
///
/// valueChanged() is emitted when the user clicks a button (also the one
/// already checked), never when a button is checked in code.
class QTARNELBASEQTCLI_EXPORT ButtonGroupWidgetWrapper : public QWidget
{
  Q_OBJECT
public:
  explicit ButtonGroupWidgetWrapper(QWidget* parent = nullptr);

  QButtonGroup* buttonGroup() const;
  /// The element of the checked button; empty when none is checked.
  QString checkedValue() const;
  /// Checks the first button whose element is \a value; nothing when none is.
  void setCheckedValue(const QString& value);

Q_SIGNALS:
  void valueChanged();

private:
  QButtonGroup* ButtonGroup;
};

#endif
