#pragma once

#include "RecordEditorCore.h"

#include <QPointer>

class TDbGrid;

// The record editor moves through the rows as the database window's grid
// shows them (sorted and filtered); the grid moves its dataset along.
class tGridNavigator : public tRecordNavigator
{
public:
    explicit tGridNavigator(TDbGrid *grid);
    bool IsFirst() const override;
    bool IsLast() const override;
    void Prior() override;
    void Next() override;

private:
    void moveBy(int by);
    QPointer<TDbGrid> fGrid;
};
