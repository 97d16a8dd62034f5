#include "shell/views/program_pages.h"

#include "health/views/health_pages.h"
#include "home/views/home_pages.h"

ScreenRegistry programPages()
{
    ScreenRegistry pages;
    addHomePages(pages);
    addHealthPages(pages);
    return pages;
}
