#ifndef qTarnelFileWriterOptionsWidget_h
#define qTarnelFileWriterOptionsWidget_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelIOOptionsWidget.h"

class vtkObject;

/// \brief Base of the option widgets of writers: they also learn the object
/// about to be written (setObject()) and adapt their controls to it.
class QTARNELBASEQTGUI_EXPORT qTarnelFileWriterOptionsWidget : public qTarnelIOOptionsWidget
{
  Q_OBJECT
public:
  typedef qTarnelIOOptionsWidget Superclass;
  explicit qTarnelFileWriterOptionsWidget(QWidget* parent = nullptr);
  ~qTarnelFileWriterOptionsWidget() override;

public slots:
  /// The object to write. The base does nothing.
  virtual void setObject(vtkObject* object);

protected:
  qTarnelFileWriterOptionsWidget(qTarnelIOOptionsPrivate* pimpl, QWidget* parent = nullptr);

private:
  Q_DISABLE_COPY(qTarnelFileWriterOptionsWidget);
};

#endif
