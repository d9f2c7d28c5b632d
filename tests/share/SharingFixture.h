#pragma once

#include "common/SharedCenterService.h"
#include "stores/StoreFixture.h"

#include "profile/stores/MouseConfigControl.h"

#include <memory>

// What the sharing-center test programs share: the store fixture (one application folder and
// local service for the whole program, the sharing seams as the application installs them)
// and for each test a clean folder, the sharing service on the local server, a catcher of tips
// and an answerer of modal dialogs, with a Plover mouse as the connected one.
class SharingFixture
{
public:
    // In initTestCase.
    bool start()
    {
        m_env = std::make_unique<StoreFixture>();
        return m_env->isValid();
    }
    // In init and cleanup.
    void beginTest()
    {
        m_env->startCase();
        tips = &m_env->tips();
        service = std::make_unique<SharedCenterService>(server());
        modal = &m_env->modal();
        MouseConfigControl::instance()->setMouseType(MouseType_Plover);
    }
    void endTest()
    {
        modal = nullptr;
        service.reset();
        tips = nullptr;
        m_env->endCase();
    }

    TestHttpServer &server() { return m_env->server(); }
    AppDirFixture &appDir() { return m_env->appDir(); }

    std::unique_ptr<SharedCenterService> service;
    TipsSpy *tips = nullptr;
    ModalDialogs *modal = nullptr;

private:
    std::unique_ptr<StoreFixture> m_env;
};
