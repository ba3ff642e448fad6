#ifndef qTarnelNodeWriterOptionsWidget_h
#define qTarnelNodeWriterOptionsWidget_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelFileWriterOptionsWidget.h"

#include <QScopedPointer>

class qTarnelNodeWriterOptionsWidgetPrivate;

/// \brief The options of qTarnelNodeWriter: a "Compress" check box and a
/// compression preset box, both set from the storage node of the node to
/// write. Valid when it knows both the node ("nodeID") and the file
/// ("fileName").
class QTARNELBASEQTGUI_EXPORT qTarnelNodeWriterOptionsWidget : public qTarnelFileWriterOptionsWidget
{
  Q_OBJECT
  Q_PROPERTY(bool showUseCompression READ showUseCompression WRITE setShowUseCompression)
public:
  typedef qTarnelFileWriterOptionsWidget Superclass;
  explicit qTarnelNodeWriterOptionsWidget(QWidget* parent = nullptr);
  ~qTarnelNodeWriterOptionsWidget() override;

  bool isValid() const override;
  /// Shows "useCompression" and "compressionParameter" of \a ioProperties
  /// (those it holds) and records them.
  void updateGUI(const qTarnelIO::IOProperties& ioProperties) override;

  bool showUseCompression() const;
  void setShowUseCompression(bool show);

public slots:
  void setObject(vtkObject* object) override;

protected slots:
  virtual void setUseCompression(bool use);
  virtual void setCompressionParameter(int index);
  virtual void setCompressionParameter(QString parameter);

protected:
  QScopedPointer<qTarnelNodeWriterOptionsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelNodeWriterOptionsWidget);
  Q_DISABLE_COPY(qTarnelNodeWriterOptionsWidget);
};

#endif
