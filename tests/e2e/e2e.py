#!/usr/bin/python3
"""APIDemo.exe used from outside, as a person uses it: driver.py says how, scenarios.py what."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import driver  # noqa: E402
import scenarios  # noqa: E402,F401  (registers the scenarios with the driver)

sys.exit(driver.main(scenarios.CAPTION, scenarios.restore_keyboard))
