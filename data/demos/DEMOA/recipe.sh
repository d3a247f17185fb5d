# Demonstration project A, for a 320 x 240 display: readings with icons over
# a background picture, a temperature curve, a menu and an input box.
project '环境监测演示' '环境监测 图标 曲线 菜单 输入框 320X240'
fonts 24 'WenQuanYi Zen Hei' 'DejaVu Sans'
fonts 32 'WenQuanYi Zen Hei' 'DejaVu Sans'
page 1 '主界面' main.txt
page 2 '温度曲线' curve.txt
page 3 '功能菜单' menu.txt
page 4 '参数设置' settings.txt
page 5 '菜单项' menu_rows.txt
