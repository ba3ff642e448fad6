#ifndef qTarnelIOOptionsWidget_h
#define qTarnelIOOptionsWidget_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelWidget.h"

#include <qTarnelIOOptions.h>

class qTarnelIOOptionsPrivate;

/// \brief Base of the option widgets of readers (and of writers, through
/// qTarnelFileWriterOptionsWidget).
///
/// The options are the widget's properties: file dialogs feed the widget the
/// chosen file names (setFileName(), setFileNames()) and the current
/// properties (updateGUI()), enable their accept button from validChanged()
/// and read properties() back into the load or save request.
class QTARNELBASEQTGUI_EXPORT qTarnelIOOptionsWidget : public qTarnelWidget, public qTarnelIOOptions
{
  Q_OBJECT
public:
  typedef qTarnelWidget Superclass;
  explicit qTarnelIOOptionsWidget(QWidget* parent = nullptr);
  ~qTarnelIOOptionsWidget() override;

  /// True when the properties hold "fileName" or "fileNames".
  bool isValid() const override;
  /// Shows \a ioProperties in the controls. The base does nothing.
  virtual void updateGUI(const qTarnelIO::IOProperties& ioProperties);

public slots:
  /// Records \a fileName as "fileName" (an empty name removes it) and drops
  /// "fileNames".
  virtual void setFileName(const QString& fileName);
  /// Records the whole list as "fileName".
  virtual void setFileNames(const QStringList& fileNames);
  /// Refreshes the valid flag; validChanged() when it changed.
  void updateValid() override;

signals:
  void validChanged(bool valid);

protected:
  qTarnelIOOptionsWidget(qTarnelIOOptionsPrivate* pimpl, QWidget* parent = nullptr);
  /// The properties, for subclasses to edit.
  qTarnelIO::IOProperties& mutableProperties();

private:
  Q_DISABLE_COPY(qTarnelIOOptionsWidget);
};

#endif
