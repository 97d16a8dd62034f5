#pragma once

// Values a release build sets on the compiler command line; neutral placeholders otherwise.
#ifndef KELVARO_MAKER_SITE_URL
#define KELVARO_MAKER_SITE_URL "https://kelvaro.example"
#endif
