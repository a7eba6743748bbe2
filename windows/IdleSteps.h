#pragma once

#include <QObject>

#include <functional>
#include <vector>

// Work that has a moment to be done in but no one waiting for it, done one step per turn of the
// event loop: a click or a key that arrives meanwhile waits for one step at most, never for all.
class IdleSteps : public QObject
{
    Q_OBJECT

public:
    explicit IdleSteps(QObject *parent = nullptr);

    void add(std::function<void()> step);
    // Runs the steps from the next turn of the loop on; steps added later join the queue.
    void start();
    bool isDone() const { return m_next >= m_steps.size(); }

private:
    void runNext();

    std::vector<std::function<void()>> m_steps;
    std::size_t m_next = 0;
    bool m_started = false;
};

