# Demonstration project B, for a 480 x 272 display: icon touch areas over a
# background picture, status tiles, a scene picture with overlaid text, an
# energy curve and a menu with icons.
project '智能家居演示' '智能家居 图标按钮 场景 曲线 菜单 480X272'
fonts 24 'WenQuanYi Zen Hei' 'DejaVu Sans'
fonts 32 'WenQuanYi Zen Hei' 'DejaVu Sans'
page 1 '控制面板' panel.txt
page 2 '场景模式' scene.txt
page 3 '能耗曲线' energy.txt
page 4 '设置菜单' menu.txt
page 5 '菜单项' menu_rows.txt
